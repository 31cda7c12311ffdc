// The main window's logic without widgets: it composes the pieces of the window (the keyboard
// map, the profiles, Apply and its neighbours, the window's activity) around one keyboard worker,
// and routes the window's commands, timers and messages to them. CQuillmarDlg owns one, gives it
// a view onto its widgets, and only connects widgets to it.
#pragma once

#include <cstdint>
#include <functional>

#include "device/main_window_link.h"
#include "config/app_profile_store.h"
#include "desktop/main_window/apply_logic.h"
#include "desktop/main_window/key_map_logic.h"
#include "desktop/main_window/profile_logic.h"
#include "desktop/main_window/window_context.h"

namespace quillmar {

struct MainWindowParts {
    AppState& app;
    SettingsImage& settings;
    WorkingCopy& workingCopy;
    KeyboardProfiles* keyboard;  // none: the window runs without a keyboard link
    ProfileStore* store;         // made with a prompter that is safe inside jobs
    Prompter& prompter;
    Prompter& jobPrompter;
    MainWindowLink& link;
    MainWindowView& view;
    PanelState& panel;
    LightingPort& lighting;
    AppProfileStore profileStrings;
};

class MainWindowLogic {
public:
    explicit MainWindowLogic(MainWindowParts parts);
    ~MainWindowLogic();  // the worker is stopped and joined
    MainWindowLogic(const MainWindowLogic&) = delete;
    MainWindowLogic& operator=(const MainWindowLogic&) = delete;

    // Starts the keyboard worker.
    void start();

    // The window's own commands (key buttons, 1006, 1007, 1008, 1130, 1131, 1135..1138, 1144,
    // report rate, 32776, 32777). False for a command it does not handle.
    bool onCommand(int id);
    // Timers 1050, 1051, 1053 and 1054; false for others.
    bool onTimer(int id);
    // WM_MAIN_PROFILE (tag kTagProfile, or kTagKeyboardChanged when another program changed the
    // keyboard), WM_MAIN_GKEYS and the worker's message (tags checked); false for others.
    bool onMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

    // Exit from the window, its menu or the tray menu. With unapplied edits the user is asked
    // ("MAIN_APPLY_PROMPT"): Yes applies them and exits once they are written (a failed write is
    // reported and the program stays), No exits, Cancel stays. Without edits it exits at once.
    // `exitNow` runs the shutdown.
    void requestExit(std::function<void()> exitNow);

    // Shutdown: the queued jobs are dropped and the running one is asked to stop; then, once
    // the device layer has let its command group end (or given up a silent keyboard), the
    // worker is joined.
    void requestStop() { worker_.requestStop(); }
    void join() { worker_.join(); }

    KeyboardWorker& worker() { return worker_; }
    WindowActivity& activity() { return activity_; }
    KeyMapLogic& keyMap() { return keyMap_; }
    ProfileLogic& profiles() { return profiles_; }
    ApplyLogic& applying() { return apply_; }
    WindowContext& context() { return context_; }

private:
    WindowActivity activity_;
    KeyboardWorker worker_;
    WindowContext context_;
    KeyMapLogic keyMap_;
    ApplyLogic apply_;
    ProfileLogic profiles_;
    bool exitQuestionShown_ = false;
};

// The report rate (0..3) of a report-rate button, -1 for other ids.
int reportRateOfButton(int id);
int reportRateButton(int rate);

}  // namespace quillmar
