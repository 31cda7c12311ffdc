#include "sim/fault_plan.h"

namespace quillmar::sim {
namespace {

bool takeOne(int& counter) {
    if (counter > 0) {
        --counter;
        return true;
    }
    return false;
}

}  // namespace

FaultDecision FaultSchedule::next() {
    FaultDecision decision;
    if (plan_.removeAfterReports > 0 && --plan_.removeAfterReports == 0) {
        decision.removeAfter = true;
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
