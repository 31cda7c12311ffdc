// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/tracing_backend.h"

#include <utility>

namespace quillmar {
namespace {

// Wraps an opened connection: every call goes to it unchanged, and each successful read or write
// is also passed to the sink as one trace line.
class TracingConnection : public HidConnection {
public:
    TracingConnection(std::unique_ptr<HidConnection> inner, std::shared_ptr<const TraceSink> sink)
        : inner_(std::move(inner)), sink_(std::move(sink)) {}

    HidAttributes attributes() const override { return inner_->attributes(); }
    std::vector<std::uint8_t> reportDescriptor() const override {
        return inner_->reportDescriptor();
    }
    std::size_t collectionIndex() const override { return inner_->collectionIndex(); }

    bool read(std::span<std::uint8_t> buffer, std::size_t& transferred, int timeoutMs) override {
        const bool ok = inner_->read(buffer, transferred, timeoutMs);
        // Only the bytes that came are traced, with the count held to the buffer size so the span
        // never goes past it. A failed read traces nothing.
        if (ok) {
            (*sink_)(traceLine(false, buffer.first(std::min(transferred, buffer.size()))));
        }
        return ok;
    }

    bool write(std::span<const std::uint8_t> report, std::size_t& transferred,
               int timeoutMs) override {
        const bool ok = inner_->write(report, transferred, timeoutMs);
        // The whole report is traced, whatever count the write gave back.
        if (ok) {
            (*sink_)(traceLine(true, report));
        }
        return ok;
    }

    void stop() override { inner_->stop(); }

private:
    std::unique_ptr<HidConnection> inner_;
    // Shared with the backend and every other connection it opened, so the sink lives as long as
    // any of them.
    std::shared_ptr<const TraceSink> sink_;
};

}  // namespace

std::string traceLine(bool sent, std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line = sent ? "> " : "< ";
    // The prefix plus two characters per byte is the exact final length.
    line.reserve(2 + 2 * bytes.size());
    for (std::uint8_t byte : bytes) {
        // High nibble first: byte 0x3A gives "3a".
        line += kHex[byte >> 4];
        line += kHex[byte & 0xF];
    }
    return line;
}

TracingBackend::TracingBackend(HidBackend& inner, TraceSink sink)
    : inner_(inner), sink_(std::make_shared<const TraceSink>(std::move(sink))) {}

bool TracingBackend::listPaths(std::vector<std::string>& paths) {
    return inner_.listPaths(paths);
}

std::unique_ptr<HidConnection> TracingBackend::open(const std::string& path,
                                                    const HidOpenOptions& options) {
    std::unique_ptr<HidConnection> connection = inner_.open(path, options);
    // A failed open is passed on as null without a wrapper, leaving lastOpenError to the inner
    // backend.
    if (!connection) {
        return nullptr;
    }
    return std::make_unique<TracingConnection>(std::move(connection), sink_);
}

bool TracingBackend::probe(const std::string& path) {
    return inner_.probe(path);
}

std::string TracingBackend::lastOpenError() const {
    return inner_.lastOpenError();
}

std::unique_ptr<HotplugEvents> TracingBackend::watchHotplug() {
    return inner_.watchHotplug();
}

}  // namespace quillmar
