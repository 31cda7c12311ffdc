// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A HidBackend around another one that calls a hook before each report written to the
// configuration collection, on the writing thread. A test uses it to act at an exact report of a
// command sequence (request a stop in the middle of a group, make the keyboard fall silent)
// without timing anything.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/hid_backend.h"

namespace quillmar::testing {

class HookedBackend : public HidBackend {
public:
    // n counts the configuration reports written through this backend, from 1.
    using WriteHook = std::function<void(int n, std::span<const std::uint8_t> report)>;

    explicit HookedBackend(HidBackend& inner) : inner_(inner), state_(std::make_shared<State>()) {}

    // Set before the writing thread starts.
    void onConfigurationWrite(WriteHook hook) { state_->hook = std::move(hook); }
    int configurationWrites() const { return state_->writes; }

    bool listPaths(std::vector<std::string>& paths) override { return inner_.listPaths(paths); }
    std::unique_ptr<HidConnection> open(const std::string& path,
                                        const HidOpenOptions& options) override {
        std::unique_ptr<HidConnection> inner = inner_.open(path, options);
        if (!inner) {
            return nullptr;
        }
        return std::make_unique<Connection>(std::move(inner), state_);
    }
    bool probe(const std::string& path) override { return inner_.probe(path); }
    std::unique_ptr<HotplugEvents> watchHotplug() override { return inner_.watchHotplug(); }

private:
    struct State {
        WriteHook hook;
        std::atomic<int> writes{0};
    };

    class Connection : public HidConnection {
    public:
        Connection(std::unique_ptr<HidConnection> inner, std::shared_ptr<State> state)
            : inner_(std::move(inner)), state_(std::move(state)) {}
        HidAttributes attributes() const override { return inner_->attributes(); }
        std::vector<std::uint8_t> reportDescriptor() const override {
            return inner_->reportDescriptor();
        }
        std::size_t collectionIndex() const override { return inner_->collectionIndex(); }
        bool read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                  int timeoutMs) override {
            return inner_->read(buffer, transferred, timeoutMs);
        }
        bool write(std::span<const std::uint8_t> report, std::size_t& transferred,
                   int timeoutMs) override {
            // The configuration collection takes report id 4; other collections are not hooked.
            if (!report.empty() && report[0] == 4) {
                const int n = ++state_->writes;
                if (state_->hook) {
                    state_->hook(n, report);
                }
            }
            return inner_->write(report, transferred, timeoutMs);
        }
        void stop() override { inner_->stop(); }

    private:
        std::unique_ptr<HidConnection> inner_;
        std::shared_ptr<State> state_;
    };

    HidBackend& inner_;
    std::shared_ptr<State> state_;
};

}  // namespace quillmar::testing
