// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's logic without widgets, wired to the simulated keyboard: a recording view, a
// prompter with scripted answers, and a link whose posted messages the test delivers on its own
// thread, as the window's event loop would.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "desktop/main_window/main_window_controller.h"
#include "desktop/main_window/main_window_ids.h"
#include "desktop/session/desktop_session.h"
#include "tests/store/store_fixture.h"

namespace quillmar::testing {

// The window thread of the tests: work posted to it runs when the test pumps it, on the test's
// own thread, as the window's event loop would run it.
class PumpedUiThread : public UiThread {
public:
    // Queues the work under the lock and wakes a waiting runNext. Nothing runs until the test
    // pumps the queue.
    void post(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        changed_.notify_all();
    }
    // Runs the work at once on the caller's thread, ignores the stop token and always reports
    // success.
    bool runAndWait(std::function<void()> work, std::stop_token) override {
        work();  // the tests have no device threads: only the test's own thread comes here
        return true;
    }

    // Runs the next piece of posted work; false when none came within the bound.
    bool runNext(std::chrono::milliseconds bound = std::chrono::seconds(20)) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            // The predicate form also sees work that was queued before the wait began, and it
            // copes with spurious wake-ups. With the default bound, a job that never posts fails
            // after 20 seconds instead of hanging.
            if (!changed_.wait_for(lock, bound, [this] { return !queue_.empty(); })) {
                return false;
            }
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so the work can post further work without blocking on mutex_.
        work();
        return true;
    }
    // Runs what is queued now.
    void runQueued() {
        // Keeps going until the queue is empty, including work posted by the work it runs, but
        // never waits for more to arrive.
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) {
                    return;
                }
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }

private:
    // Guards queue_, which both the posting threads and the pumping test thread touch.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
};

// The messages keyboard-worker jobs post for the user.
class PostedMessages : public SessionEvents {
public:
    // Keeps every message in order; messages() returns a copy, so a test can hold it while more
    // messages arrive.
    void messagePosted(const std::string& text) override { messages_.push_back(text); }
    std::vector<std::string> messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

// Stores what the controller last told the window in public fields for the tests to read. The maps
// merge across calls: a key missing from a later call keeps its earlier look or mark.
class RecordingView : public MainWindowView {
public:
    void showKeyLooks(const std::vector<KeyLook>& shown) override {
        for (const KeyLook& look : shown) {
            looks[look.controlId] = look;
        }
    }
    void showKeyMarks(bool mode, const std::vector<KeyMark>& shown) override {
        markMode = mode;
        for (const KeyMark& mark : shown) {
            marks[mark.controlId] = mark.marked;
        }
    }
    void setSwitchText(const std::string& text) override { switchText = text; }
    void showFlip(int value) override { flip = value; }
    void setProfileChecked(int profile) override { profileChecked = profile; }
    void setReportRateChecked(int rate) override { reportRate = rate; }
    void setApplyEnabled(bool enabled) override { applyEnabled = enabled; }
    // The trailing underscores keep the parameters from shadowing the fields of the same names.
    void showUndoRedo(const std::string& undo, bool canUndo_, const std::string& redo,
                      bool canRedo_) override {
        undoText = undo;
        redoText = redo;
        canUndo = canUndo_;
        canRedo = canRedo_;
    }
    // Counts every disable, so a test can see the controls were disabled even after they have been
    // enabled again.
    void setJobControlsEnabled(bool enabled) override {
        jobControlsEnabled = enabled;
        if (!enabled) {
            ++jobControlsDisabled;
        }
    }
    // An empty text keeps the previous noticeText, so hiding a notice does not erase what it said.
    void showNotice(bool shown, const std::string& text) override {
        notice = shown;
        if (!text.empty()) {
            noticeText = text;
        }
    }
    void showLightingSwitch(bool shown) override { lightingSwitch = shown; }
    // notes keeps the whole sequence, while noteShown and noteFailure reflect only the latest
    // call.
    void showStatusNote(const std::string& text, bool failure) override {
        notes.push_back(text);
        noteShown = true;
        noteFailure = failure;
    }
    void hideStatusNote() override { noteShown = false; }
    void showBusyFrame(int frame) override {
        busyFrames.push_back(frame);
        busyShown = true;
    }
    void hideBusy() override { busyShown = false; }
    // Maps timer id to period while the timer runs; killTimer removes the entry, so the map holds
    // only running timers.
    void startTimer(int id, int period) override { timers[id] = period; }
    void killTimer(int id) override { timers.erase(id); }
    void openKeyAssignment(const KeyAssignmentRequest& request) override {
        opened.push_back(request);
    }
    // The undo test sets keyAssignmentOpen to stand for an open key dialog; the controller reads
    // it through this call.
    int keyAssignmentOpenCount() const override { return keyAssignmentOpen; }
    bool profileManagerHasChanges() const override { return managerChanges; }
    void profileManagerShowProfile(int profile) override { managerProfile = profile; }
    void repaint() override { ++repaints; }

    std::map<int, KeyLook> looks;
    std::map<int, bool> marks;
    bool markMode = false;
    std::string switchText;
    int flip = -1;
    int profileChecked = -2;
    int reportRate = -1;
    bool applyEnabled = false;
    std::string undoText;
    std::string redoText;
    bool canUndo = false;
    bool canRedo = false;
    bool jobControlsEnabled = true;
    int jobControlsDisabled = 0;
    bool notice = false;
    std::string noticeText;
    bool lightingSwitch = true;
    std::vector<std::string> notes;  // every status note shown, in order
    bool noteShown = false;
    bool noteFailure = false;
    std::vector<int> busyFrames;
    bool busyShown = false;
    std::map<int, int> timers;
    std::vector<KeyAssignmentRequest> opened;
    int keyAssignmentOpen = 0;
    bool managerChanges = false;
    int managerProfile = -1;
    int repaints = 0;
};

// What the lighting panel was last told to show.
class RecordingPanelView : public LightingPanelView {
public:
    // Keeps the last view and counts the calls, so a test can tell whether the panel was redrawn.
    void showPanel(const LightingView& view) override {
        shown = view;
        ++shows;
    }
    // Merges colours per button across calls; clearKeyMarks empties the map and counts the clear.
    void showKeyFrames(std::span<const KeyFrame> shownFrames) override {
        for (const KeyFrame& frame : shownFrames) {
            frames[frame.controlId] = frame.colour;
        }
        ++frameCalls;
    }
    void clearKeyMarks() override {
        frames.clear();
        ++marksCleared;
    }
    void setPreviewTimer(bool running) override { previewTimer = running; }

    LightingView shown;
    int shows = 0;
    std::map<int, std::optional<RgbColour>> frames;  // a key without an entry shows no frame
    int frameCalls = 0;
    int marksCleared = 0;
    bool previewTimer = false;  // timer 1052 runs
};

// Answers questions from a script (No when it runs out) and records every text.
class AnsweringPrompter : public Prompter {
public:
    // Records the text and ignores the flag; it never blocks a test.
    void inform(const std::string& text, bool) override { messages.push_back(text); }
    // Pops the scripted answers in order. Once they are used up, every further question gets No,
    // and every question is recorded either way.
    bool askYesNo(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    Answer askYesNoCancel(const std::string& text) override {
        questions.push_back(text);
        if (choices.empty()) {
            return Answer::Cancel;
        }
        const Answer answer = choices.front();
        choices.pop_front();
        return answer;
    }
    // Both choosers return the same `file`, so one field scripts both the open and the save
    // dialogs.
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string&) override {
        return file;
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string&,
                                                          const std::string&) override {
        return file;
    }

    std::deque<bool> answers;
    std::deque<Answer> choices;  // Yes/No/Cancel questions (Cancel when it runs out)
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::optional<std::filesystem::path> file;
};

// Members are initialised in declaration order. temp and the two environment overrides come before
// everything that reads the data and config folders, keyboard comes before session (sessionSetup
// takes its address), and the trailing references are bound from session and controller after both
// exist.
struct WindowFixture {
    explicit WindowFixture(const KeyboardModel& model = kModel505B)
        : dataHome("XDG_DATA_HOME", (temp.path() / "data-home").c_str()),
          configHome("XDG_CONFIG_HOME", (temp.path() / "config-home").c_str()),
          link(model),
          access(link.commands, link.connection),
          keyboard(access),
          session(app, ui, sessionSetup()),
          controller(session, MainWindowViews{view, panelView, prompter,
                                              AppProfileStore(temp.path() / "config-home"),
                                              lightingFiles()}),
          settings(session.settings()),
          workingCopy(session.workingCopy()),
          store(*session.store()),
          lighting(controller.lighting()),
          panel(controller.panel()) {
        // Creates the program's skin file and the user folder before the session starts, so the
        // lighting panel finds its files.
        std::filesystem::create_directories(programFolder() / "Skins");
        std::ofstream(programFolder() / "Skins" / "UserDengColor_3.userd") << "colours\n";
        std::filesystem::create_directories(userFolder());
        // Reads the connect info and adds the message sink before start, so messages posted while
        // the session starts are recorded.
        access.readConnectInfo();
        session.addView(windowLink);
        session.start();
    }
    // Shuts the session down before any member is destroyed, so the worker stops while the
    // controller, the views and the UI thread still exist.
    ~WindowFixture() { session.shutDown(); }

    DesktopSessionSetup sessionSetup() {
        DesktopSessionSetup setup;
        setup.programFolder = programFolder();
        setup.keyboard = &keyboard;
        return setup;
    }
    std::filesystem::path programFolder() const { return temp.path() / "program"; }
    std::filesystem::path userFolder() const { return temp.path() / "user"; }
    LightingPanelFiles lightingFiles() const {
        return {userFolder() / "ucfg.ini", userFolder() / "UserDengColor_",
                programFolder() / "Skins" / "UserDengColor_"};
    }

    // Runs the completions of every job until the worker is idle.
    void settle() {
        // Pumps one completion at a time while the worker is busy; a completion may submit the
        // next job, which keeps it busy. A false from runNext means no completion came within the
        // bound and ends the helper fatally.
        while (controller.worker().busy()) {
            ASSERT_TRUE(ui.runNext()) << "a job did not end";
        }
        // Also runs work the last completions posted, which would otherwise wait for the next
        // pump.
        ui.runQueued();
    }
    // The connect: the keyboard attached, then a clean trace.
    void connect() {
        controller.keyboardAttached();
        settle();
        // Clearing the trace leaves sent() and opcodes() holding only what the test's own steps
        // send.
        link.keyboard.trace().clear();
    }
    std::vector<Report> sent() { return link.keyboard.trace().sent(); }
    // Collects byte 3 of every sent report, in send order.
    std::vector<std::uint8_t> opcodes() {
        std::vector<std::uint8_t> ops;
        for (const Report& report : sent()) {
            ops.push_back(report[3]);
        }
        return ops;
    }
    // Reads under the settings lock, because worker jobs also touch the image.
    KeyFunctionRecord record(int block, int keyIndex) {
        std::lock_guard lock(settings.mutex());
        return settings.content().record(static_cast<std::size_t>(block),
                                         static_cast<std::size_t>(keyIndex));
    }
    void setRecord(int block, int keyIndex, const KeyFunctionRecord& record) {
        std::lock_guard lock(settings.mutex());
        settings.content().setRecord(static_cast<std::size_t>(block),
                                     static_cast<std::size_t>(keyIndex), record);
        // Tells the controller's activity about the edit, as an edit made through the window
        // would.
        controller.activity().edited();
    }
    // The keyboard is on `profile` (as if set by its shortcut) and the window knows it.
    void keyboardOnProfile(int profile) {
        // The shortcut is pressed before connecting, so the connect reads a keyboard that is
        // already on `profile`.
        link.keyboard.pressProfileShortcut(profile);
        connect();
    }

    TempFolder temp;
    ScopedEnvironment dataHome;
    ScopedEnvironment configHome;
    EnglishTexts english;
    SimLink link;
    DirectKeyboardAccess access;
    DirectKeyboard keyboard;
    PumpedUiThread ui;
    PostedMessages windowLink;  // what jobs post for the user
    AnsweringPrompter prompter;
    AppState app;
    RecordingView view;
    RecordingPanelView panelView;
    DesktopSession session;
    MainWindowController controller;
    SettingsImage& settings;
    WorkingCopy& workingCopy;
    ProfileStore& store;
    LightingPanelController& lighting;
    PanelState& panel;
};

}  // namespace quillmar::testing
