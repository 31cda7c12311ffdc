// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The record of every report that crossed the simulated keyboard's configuration collection.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sim/command_frame.h"

namespace quillmar::sim {

enum class Direction { Sent, Received };  // seen from the host

struct TraceEntry {
    Direction direction;
    Frame report;
};

// One line: "> " or "< " and the report's 128 hex digits.
std::string formatTraceLine(const TraceEntry& entry);

class ReportTrace {
public:
    void record(Direction direction, const Frame& report);
    // Benchmarks turn recording off so that a long run does not grow without bound.
    void setRecording(bool on);
    std::vector<TraceEntry> entries() const;
    std::vector<Frame> sent() const;
    void clear();
    // Also hands each line to sink as it is recorded (the CLI's --trace).
    void setSink(std::function<void(const std::string&)> sink);

private:
    mutable std::mutex mutex_;
    std::vector<TraceEntry> entries_;
    bool recording_ = true;
    std::function<void(const std::string&)> sink_;
};

}  // namespace quillmar::sim
