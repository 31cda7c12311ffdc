// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/report_trace.h"

#include <utility>

#include "device/tracing_backend.h"

namespace quillmar::sim {

// Only Sent is passed to traceLine as true, so every Received entry gets the other direction
// marker.
std::string formatTraceLine(const TraceEntry& entry) {
    return traceLine(entry.direction == Direction::Sent, entry.report);
}

// Nothing is stored or handed to the sink while recording is off. The sink runs with the mutex
// still held, so it must not call back into this trace.
void ReportTrace::record(Direction direction, const Frame& report) {
    std::lock_guard lock(mutex_);
    if (!recording_) {
        return;
    }
    entries_.push_back({direction, report});
    if (sink_) {
        sink_(formatTraceLine(entries_.back()));
    }
}

void ReportTrace::setRecording(bool on) {
    std::lock_guard lock(mutex_);
    recording_ = on;
}

// Returns a copy taken under the lock, so a caller can walk it while other threads keep recording.
std::vector<TraceEntry> ReportTrace::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// Keeps the recording order and skips Received entries.
std::vector<Frame> ReportTrace::sent() const {
    std::lock_guard lock(mutex_);
    std::vector<Frame> reports;
    for (const TraceEntry& entry : entries_) {
        if (entry.direction == Direction::Sent) {
            reports.push_back(entry.report);
        }
    }
    return reports;
}

// Only the entries go: the recording flag and the sink stay as they are.
void ReportTrace::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void ReportTrace::setSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

}  // namespace quillmar::sim
