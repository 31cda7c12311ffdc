// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A HidBackend that passes everything to another one and tells a sink about every report that
// crosses an open collection: "> " and the bytes in hex for a report sent, "< " for one received.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/hid_backend.h"

namespace quillmar {

using TraceSink = std::function<void(const std::string& line)>;

class TracingBackend : public HidBackend {
public:
    TracingBackend(HidBackend& inner, TraceSink sink);

    bool listPaths(std::vector<std::string>& paths) override;
    std::unique_ptr<HidConnection> open(const std::string& path,
                                        const HidOpenOptions& options) override;
    bool probe(const std::string& path) override;
    std::string lastOpenError() const override;
    std::unique_ptr<HotplugEvents> watchHotplug() override;

private:
    HidBackend& inner_;
    std::shared_ptr<const TraceSink> sink_;
};

// "> " or "< " followed by two lower-case hex digits per byte.
std::string traceLine(bool sent, std::span<const std::uint8_t> bytes);

}  // namespace quillmar
