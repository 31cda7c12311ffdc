// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A HidBackend around another one that records the timeout of every report transfer made on the
// connections it opens, and can forward shorter waits than were asked for. A test of a silent
// keyboard then checks the timeouts the code asked for without spending them.
#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.h"

namespace quillmar::testing {

struct TransferRecord {
    enum Kind { Read, Write } kind;
    int timeoutMs;
    bool operator==(const TransferRecord&) const = default;
};

class RecordingBackend : public HidBackend {
public:
    explicit RecordingBackend(HidBackend& inner) : inner_(inner), log_(std::make_shared<Log>()) {}

    bool listPaths(std::vector<std::string>& paths) override { return inner_.listPaths(paths); }
    std::unique_ptr<HidConnection> open(const std::string& path,
                                        const HidOpenOptions& options) override {
        std::unique_ptr<HidConnection> inner = inner_.open(path, options);
        if (!inner) {
            return nullptr;
        }
        return std::make_unique<Connection>(std::move(inner), log_);
    }
    bool probe(const std::string& path) override { return inner_.probe(path); }

    // Bounded waits are forwarded as at most this many milliseconds (nothing: as asked).
    void forwardWaitsOfAtMost(std::optional<int> ms) {
        std::lock_guard lock(log_->mutex);
        log_->cap = ms;
    }
    // Transfers of every connection, in order; reads with a timeout of 0 (the drain of replies
    // that came too late) left out unless asked for.
    std::vector<TransferRecord> transfers(bool withDrains = false) const {
        std::lock_guard lock(log_->mutex);
        std::vector<TransferRecord> out;
        for (const TransferRecord& t : log_->transfers) {
            if (withDrains || t.kind != TransferRecord::Read || t.timeoutMs != 0) {
                out.push_back(t);
            }
        }
        return out;
    }
    void clear() {
        std::lock_guard lock(log_->mutex);
        log_->transfers.clear();
    }

private:
    struct Log {
        std::mutex mutex;
        std::vector<TransferRecord> transfers;
        std::optional<int> cap;

        int forward(TransferRecord::Kind kind, int timeoutMs) {
            std::lock_guard lock(mutex);
            transfers.push_back({kind, timeoutMs});
            return cap && timeoutMs != kHidInfinite ? std::min(timeoutMs, *cap) : timeoutMs;
        }
    };

    class Connection : public HidConnection {
    public:
        Connection(std::unique_ptr<HidConnection> inner, std::shared_ptr<Log> log)
            : inner_(std::move(inner)), log_(std::move(log)) {}
        HidAttributes attributes() const override { return inner_->attributes(); }
        std::vector<std::uint8_t> reportDescriptor() const override {
            return inner_->reportDescriptor();
        }
        std::size_t collectionIndex() const override { return inner_->collectionIndex(); }
        bool read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                  int timeoutMs) override {
            return inner_->read(buffer, transferred,
                                log_->forward(TransferRecord::Read, timeoutMs));
        }
        bool write(std::span<const std::uint8_t> report, std::size_t& transferred,
                   int timeoutMs) override {
            return inner_->write(report, transferred,
                                 log_->forward(TransferRecord::Write, timeoutMs));
        }
        void stop() override { inner_->stop(); }

    private:
        std::unique_ptr<HidConnection> inner_;
        std::shared_ptr<Log> log_;
    };

    HidBackend& inner_;
    std::shared_ptr<Log> log_;
};

}  // namespace quillmar::testing
