/*
 * Routes the main window's commands, timers and messages to the key map, Apply, profile and
 * activity logic, which all share one WindowContext over one keyboard worker. Jobs are submitted
 * to the worker, and their completions come back through the worker's done message, which
 * onMessage hands to deliverCompletions. The worker is started by start() and is stopped and
 * joined by the destructor. requestExit asks about unapplied edits once, even when the exit
 * request arrives again while the question is open.
 */
#include "desktop/main_window/main_window_logic.h"

#include "config/language.h"
#include "desktop/main_window/key_map.h"
#include "desktop/main_window/window_ids.h"

namespace quillmar {

// Maps the four report-rate buttons to rates in button order: for example, kIdReport3 (1169) gives
// 2. The -1 lets onCommand go on to its other commands.
int reportRateOfButton(int id) {
    switch (id) {
        case kIdReport1:
            return 0;
        case kIdReport2:
            return 1;
        case kIdReport3:
            return 2;
        case kIdReport4:
            return 3;
        default:
            return -1;
    }
}

// This is the reverse of reportRateOfButton: rate 2 gives kIdReport3. Any rate outside 0..3 gives
// 0, which is none of the window's control ids.
int reportRateButton(int rate) {
    constexpr int kButtons[] = {kIdReport1, kIdReport2, kIdReport3, kIdReport4};
    return rate >= 0 && rate <= 3 ? kButtons[rate] : 0;
}

// Members are built in their declaration order: activity_, then worker_, then context_, then
// keyMap_, apply_ and profiles_. So context_ gets references to a worker and an activity that
// already exist, and apply_ and profiles_ get a keyMap_ that already exists.
MainWindowLogic::MainWindowLogic(MainWindowParts parts)
    : activity_(parts.view),
      worker_(parts.link),
      context_{parts.app,   parts.settings, parts.workingCopy, parts.keyboard,
               parts.store, parts.prompter, parts.jobPrompter, worker_,
               parts.view,  parts.panel,    parts.lighting,    activity_},
      keyMap_(context_, std::move(parts.profileStrings)),
      apply_(context_, keyMap_),
      profiles_(context_, keyMap_) {
    // The worker's busy changes go to the activity, which drives the busy indicator and timer
    // 1050.
    worker_.setBusyHandler([this](bool busy) { activity_.busyChanged(busy); });
    // This hook is set here, not in context_'s initializer, because profiles_ is built after
    // context_. It lets code that holds only the context ask ProfileLogic's read-again question.
    context_.offerReadAgain = [this](const std::string& reason) {
        profiles_.offerReadAgain(reason);
    };
}

// The worker is stopped and joined before any member is destroyed, so no job or completion can
// reach the logic parts while they go away.
MainWindowLogic::~MainWindowLogic() {
    worker_.requestStop();
    worker_.join();
}

void MainWindowLogic::start() {
    worker_.start();
}

void MainWindowLogic::requestExit(std::function<void()> exitNow) {
    // With no keyboard link, or with nothing unapplied, nothing would be lost, so the program
    // exits at once.
    if (!context_.connected() || !activity_.settingsDirty()) {
        exitNow();
        return;
    }
    if (exitQuestionShown_) {
        return;  // asked already; its nested event loop runs
    }
    // The flag stays set for as long as the question's nested event loop runs, and it is cleared
    // before the answer is acted on.
    exitQuestionShown_ = true;
    const Prompter::Answer answer = context_.prompter.askYesNoCancel(text("MAIN_APPLY_PROMPT"));
    exitQuestionShown_ = false;
    switch (answer) {
        case Prompter::Answer::Yes:
            // exitNow is copied into the callback because the apply finishes later, through the
            // worker. Any result other than Failed exits.
            apply_.apply([exitNow](ApplyLogic::Result result) {
                if (result != ApplyLogic::Result::Failed) {
                    exitNow();
                }
            });
            break;
        case Prompter::Answer::No:
            exitNow();
            break;
        case Prompter::Answer::Cancel:
            break;
    }
}

bool MainWindowLogic::onCommand(int id) {
    // Key-like ids are checked first: a G key, a main key, Fn, D1..D6 or the macro entry all go to
    // the key map's click.
    if (gKeyNumberOf(id) != 0 || findMainKey(id) != nullptr || id == kFnKeyId || isDKey(id) ||
        id == kIdMacro) {
        keyMap_.onKeyClick(id);
        return true;
    }
    if (const int rate = reportRateOfButton(id); rate >= 0) {
        apply_.setReportRate(rate);
        return true;
    }
    switch (id) {
        case kIdApply:
            apply_.apply();
            return true;
        case kIdProfile1:
        case kIdProfile2:
        case kIdProfile3:
            // Subtracting the first id turns 1135..1137 into profiles 0..2: for example, 1136
            // gives 1.
            profiles_.onProfileButton(id - kIdProfile1);
            return true;
        case kIdDefault:
            apply_.restoreDefaults();
            return true;
        case kIdSwitch:
            keyMap_.onSwitch();
            return true;
        // kIdFlip0 is not listed, so it falls to default and returns false.
        case kIdFlip1:
        case kIdFlip2:
            keyMap_.onFlip();
            return true;
        case kIdTest:
            // The keyboard's test command; its result is not shown.
            if (context_.connected()) {
                KeyboardAccess& keyboard = context_.keyboard->access();
                // The job runs on the worker, using the keyboard access taken from the context.
                worker_.submit("test", [&keyboard](std::stop_token) {
                    return keyboard.commands().DeviceTest();
                });
            }
            return true;
        case kCommandImport:
            apply_.restore();
            return true;
        case kCommandExport:
            apply_.backup();
            return true;
        default:
            return false;
    }
}

bool MainWindowLogic::onTimer(int id) {
    switch (id) {
        case kTimerBusy:
            activity_.busyTick();
            return true;
        case kTimerLightingChanged:
            profiles_.onLightingChanged();
            return true;
        case kTimerNoProfile:
            profiles_.onNoProfile();
            return true;
        case kTimerProfileChanged:
            // WM_MAIN_PROFILE to itself: the keyboard's profile is read again and the image
            // refreshed, so later writes go to the profile the keyboard is on.
            return onMessage(WM_MAIN_PROFILE, kTagProfile, 0);
        default:
            return false;
    }
}

bool MainWindowLogic::onMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t) {
    // From the device watch at a connect, from the keyboard's profile-change event, or from
    // another program of the user that changed the keyboard (quillmar-cli, over the
    // single-instance channel): the keyboard's configuration is read again.
    if (message == WM_MAIN_PROFILE && (wParam == kTagProfile || wParam == kTagKeyboardChanged)) {
        profiles_.onProfileRefresh();
        return true;
    }
    if (message == WM_MAIN_GKEYS && wParam == kTagGKeys) {
        keyMap_.refreshGKeys();
        return true;
    }
    // The completions of submitted jobs are run here, on the window thread that receives the
    // worker's message.
    if (message == kWorkerDoneMessage && wParam == kWorkerDoneTag) {
        worker_.deliverCompletions();
        return true;
    }
    return false;
}

}  // namespace quillmar
