// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults the simulated keyboard can be told to show, counted in command reports written to its
// configuration collection from the moment the plan is set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar::sim {

struct FaultPlan {
    // Reports that pass untouched before any fault below applies.
    int skipReports = 0;
    // The next N reports get no reply at all.
    int dropReplies = 0;
    // The next N replies come late: after the host's read for them has given up, just before the
    // reply to the next report written.
    int lateReplies = 0;
    // The next N replies carry this status byte (0xFF or 0xFE).
    int errorReplies = 0;
    std::uint8_t errorStatus = 0xFF;
    // The next N writes fail.
    int failWrites = 0;
    // The keyboard is pulled out once this many more reports have been written (-1: never).
    int removeAfterReports = -1;
    // After that removal it is plugged in again at once, at another path.
    bool replugAtNewPath = false;
    // The next N reads of the consumer-control collection (the keyboard's events) fail while the
    // keyboard stays plugged in; a read that waits fails at once. Counted in those reads, not in
    // command reports.
    int failEventReads = 0;

    bool operator==(const FaultPlan&) const = default;
};

// A plan from text such as "dropReplies=1000000" or "skipReports=1,errorReplies=2,errorStatus=254":
// comma-separated NAME=VALUE pairs with the field names above (decimal values; replugAtNewPath
// takes 0 or 1). Nothing, with `error` set, for a name or value it does not know.
std::optional<FaultPlan> parseFaultPlan(std::string_view text, std::string& error);

// The plan in the words parseFaultPlan reads: the fields that differ from an empty plan, in the
// order: the counts first, then errorStatus and replugAtNewPath; "" for an empty plan.
std::string formatFaultPlan(const FaultPlan& plan);

// True while the plan still has a fault to show (a count above zero, or a removal to come).
bool faultsPending(const FaultPlan& plan);

// The environment variable the simulated keyboard takes a fault plan from when it starts, so a
// process run (a benchmark of the desktop program, say) can be given a keyboard that misbehaves.
inline constexpr const char* kFaultPlanVariable = "QUILLMAR_SIM_FAULTS";

// What the plan does to one report.
struct FaultDecision {
    bool failWrite = false;
    bool dropReply = false;
    bool lateReply = false;
    bool errorStatus = false;
    bool removeAfter = false;  // pull the keyboard out after this report
};

// Counts reports down through a plan.
class FaultSchedule {
public:
    void set(const FaultPlan& plan) { plan_ = plan; }
    const FaultPlan& plan() const { return plan_; }
    FaultDecision next();
    // Whether the next read of the consumer-control collection fails.
    bool nextEventReadFails();

private:
    FaultPlan plan_;
};

}  // namespace quillmar::sim
