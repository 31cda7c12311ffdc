// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/fault_plan.h"

#include <charconv>
#include <limits>

namespace quillmar::sim {
namespace {

// Spends one unit of a countdown and says whether there was one; a counter at zero or below, such
// as removeAfterReports at -1, is left as it is and gives false.
bool takeOne(int& counter) {
    if (counter > 0) {
        --counter;
        return true;
    }
    return false;
}

// from_chars must take the whole text, so "", "12x" or " 5" fail; the bounds are inclusive, so a
// value equal to low or high passes.
bool parseInt(std::string_view text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= low && value <= high;
}

// One row per int field of the plan: its name in the text, a pointer to the member, and its lowest
// allowed value. setField and formatFaultPlan both walk the same rows, so the order of
// kCountFields is the order formatFaultPlan writes the counts.
struct CountField {
    std::string_view name;
    int FaultPlan::*field;
    long long low;
};

// removeAfterReports alone may be -1 (never); every count's upper bound is INT_MAX, set in
// setField.
constexpr CountField kCountFields[] = {
    {"skipReports", &FaultPlan::skipReports, 0},
    {"dropReplies", &FaultPlan::dropReplies, 0},
    {"lateReplies", &FaultPlan::lateReplies, 0},
    {"errorReplies", &FaultPlan::errorReplies, 0},
    {"failWrites", &FaultPlan::failWrites, 0},
    {"removeAfterReports", &FaultPlan::removeAfterReports, -1},
    {"failEventReads", &FaultPlan::failEventReads, 0},
};

enum class FieldResult { Set, UnknownName, BadValue };

// Table fields first, then the two odd ones by name. For example "errorStatus=254" sets 254,
// "errorStatus=256" and "replugAtNewPath=2" are BadValue, and "delay=3" is UnknownName.
FieldResult setField(FaultPlan& plan, std::string_view name, std::string_view text) {
    long long value = 0;
    for (const CountField& count : kCountFields) {
        if (name == count.name) {
            if (!parseInt(text, count.low, std::numeric_limits<int>::max(), value)) {
                return FieldResult::BadValue;
            }
            plan.*count.field = static_cast<int>(value);
            return FieldResult::Set;
        }
    }
    if (name == "errorStatus") {
        if (!parseInt(text, 0, 255, value)) {
            return FieldResult::BadValue;
        }
        plan.errorStatus = static_cast<std::uint8_t>(value);
        return FieldResult::Set;
    }
    if (name == "replugAtNewPath") {
        if (!parseInt(text, 0, 1, value)) {
            return FieldResult::BadValue;
        }
        plan.replugAtNewPath = value == 1;
        return FieldResult::Set;
    }
    return FieldResult::UnknownName;
}

}  // namespace

// Empty text gives the empty plan, and empty items from ",," or a trailing comma are skipped. An
// item without '=' gets an empty value, which parseInt refuses, so "dropReplies" alone is a bad
// value. A later item with the same name overwrites an earlier one.
std::optional<FaultPlan> parseFaultPlan(std::string_view text, std::string& error) {
    FaultPlan plan;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) {
            continue;
        }
        const std::size_t equals = item.find('=');
        const std::string_view name = item.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : item.substr(equals + 1);
        switch (setField(plan, name, value)) {
            case FieldResult::Set:
                break;
            case FieldResult::UnknownName:
                error = "unknown fault '" + std::string(name) + "'";
                return std::nullopt;
            case FieldResult::BadValue:
                error = "bad value in fault '" + std::string(item) + "'";
                return std::nullopt;
        }
    }
    return plan;
}

// Fields equal to the default plan are left out. For example, a plan with errorReplies=2 and
// errorStatus=254 gives "errorReplies=2,errorStatus=254".
std::string formatFaultPlan(const FaultPlan& plan) {
    const FaultPlan empty;
    std::string text;
    const auto add = [&text](std::string_view name, long long value) {
        if (!text.empty()) {
            text += ',';
        }
        text += name;
        text += '=';
        text += std::to_string(value);
    };
    for (const CountField& count : kCountFields) {
        if (plan.*count.field != empty.*count.field) {
            add(count.name, plan.*count.field);
        }
    }
    if (plan.errorStatus != empty.errorStatus) {
        add("errorStatus", plan.errorStatus);
    }
    if (plan.replugAtNewPath != empty.replugAtNewPath) {
        add("replugAtNewPath", plan.replugAtNewPath ? 1 : 0);
    }
    return text;
}

// skipReports is not counted, so a plan with only skips left has nothing pending.
// removeAfterReports counts only while it is above zero, so neither -1 nor a spent removal does.
bool faultsPending(const FaultPlan& plan) {
    return plan.dropReplies > 0 || plan.lateReplies > 0 || plan.errorReplies > 0 ||
           plan.failWrites > 0 || plan.removeAfterReports > 0 || plan.failEventReads > 0;
}

// Uses its own counter, apart from next(), so event reads never spend report faults and reports
// never spend event-read faults.
bool FaultSchedule::nextEventReadFails() {
    return takeOne(plan_.failEventReads);
}

// The removal countdown runs on every report, even a skipped or failed one; then skip, failed
// write and dropped reply are exclusive in that order. A late reply and an error status can fall
// on the same report. For example, with removeAfterReports=2, skipReports=1 and errorReplies=1,
// report 1 is skipped and leaves removal at 1. Report 2 gets removeAfter and errorStatus.
FaultDecision FaultSchedule::next() {
    FaultDecision decision;
    if (plan_.removeAfterReports > 0 && --plan_.removeAfterReports == 0) {
        decision.removeAfter = true;
        // Set to -1 so the removal happens once, and the plan then reads as "never".
        plan_.removeAfterReports = -1;
    }
    if (takeOne(plan_.skipReports)) {
        return decision;
    }
    if (takeOne(plan_.failWrites)) {
        decision.failWrite = true;
        return decision;
    }
    decision.dropReply = takeOne(plan_.dropReplies);
    if (!decision.dropReply) {
        decision.lateReply = takeOne(plan_.lateReplies);
        decision.errorStatus = takeOne(plan_.errorReplies);
    }
    return decision;
}

}  // namespace quillmar::sim
