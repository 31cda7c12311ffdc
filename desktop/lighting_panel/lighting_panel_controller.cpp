// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/lighting_panel_controller.h"

#include <array>

#include "lighting/key_colour_keys.h"
#include "lighting/preview_colours.h"

namespace quillmar {

// Looks up the key buttons that draw the frame of one preview position. Several buttons can share
// a position, and a position outside 0..kPreviewPositionCount-1 gives an empty span rather than
// indexing out of the array.
std::span<const int> keyButtonsAtPosition(int position) {
    // The table is built once, on first call, from keyColourButtons(), with each button's id
    // appended under its position in list order. The static initialisation also makes a first call
    // from two threads build it only once; the returned spans point into this table for the life
    // of the program.
    static const std::array<std::vector<int>, kPreviewPositionCount> buttons = [] {
        std::array<std::vector<int>, kPreviewPositionCount> at{};
        for (const KeyColourButton& button : keyColourButtons()) {
            at[static_cast<std::size_t>(button.position)].push_back(button.buttonId);
        }
        return at;
    }();
    if (position < 0 || position >= kPreviewPositionCount) {
        return {};
    }
    return buttons[static_cast<std::size_t>(position)];
}

// The panel is created with kPreviewPositionCount key positions; readLighting replaces that with
// the keyboard's own count whenever the keyboard reports more than zero.
LightingPanelController::LightingPanelController(DesktopSession& session, LightingPanelParts parts)
    : session_(session),
      panelState_(parts.panel),
      view_(parts.view),
      host_(parts.host),
      panel_(std::move(parts.files), kPreviewPositionCount),
      engine_(std::move(parts.previewRandom)) {
    // Reserving room for every key button lets showKeyColours and the preview ticks refill frames_
    // without reallocating.
    frames_.reserve(kKeyColourButtonCount);
}

// ---- Reading and showing

int LightingPanelController::readLighting(KeyboardAccess& keyboard, bool withModeNames,
                                          bool refreshLinks) {
    // The read is built outside the lock and published into pending_ only at the end, so
    // showLighting never sees a half-filled result.
    PendingRead read;
    read.refreshLinks = refreshLinks;
    LightingReadJob job;
    {
        // Preparing the job and taking the fileChanges_ snapshot under one lock makes the count
        // match exactly the user-mode files the job was prepared from.
        std::lock_guard lock(mutex_);
        if (keyboard.keyPositions() > 0) {
            panel_.setKeyPositions(keyboard.keyPositions());
        }
        job = panel_.prepareRead(panelState_.panelProfile(), withModeNames);
        read.fileChangesBefore = fileChanges_;
    }
    // The worker runs one job at a time: every lighting job counted here has been sent.
    read.groupsSentBefore = groupsSent_.load();
    // The keyboard I/O runs without mutex_, so window-thread controls can keep changing the panel
    // while it runs; the snapshot counters above are how those changes are detected later.
    read.result = runLightingRead(keyboard, job);
    const int status = read.result.result();
    std::lock_guard lock(mutex_);
    // A later read overwrites a result no showLighting has taken yet, so only the newest read is
    // ever applied.
    pending_ = std::move(read);
    return status;
}

void LightingPanelController::showLighting() {
    std::optional<PendingRead> read;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties pending_, so each result is taken by at most one showLighting.
        read.swap(pending_);
    }
    if (read) {
        bool taken = false;
        bool otherEffect = false;
        {
            std::lock_guard lock(mutex_);
            // The result is taken only when no lighting job was queued after the read's snapshot
            // and no user-mode file was written since it was prepared. Example: a read that saw
            // groupsSent 4, after a slider moved and groupsSubmitted became 5, is refused.
            if (read->groupsSentBefore == groupsSubmitted_ &&
                read->fileChangesBefore == fileChanges_) {
                // The effect is noted before applyRead so a change made on the keyboard itself can
                // be told apart from one the panel already held.
                const std::uint8_t effect = panel_.state().effectCode;
                panel_.applyRead(read->result);
                if (read->refreshLinks) {
                    panel_.refreshLinks();
                }
                otherEffect = panel_.state().effectCode != effect;
                taken = true;
            }
        }
        if (otherEffect) {
            // The keyboard's own shortcut chose another effect: its preview starts over too.
            engine_.restart();
        }
        if (!taken) {
            // The user changed the lighting while it was read: what the panel holds stays, and
            // the keyboard is read again behind the change.
            readAgain(read->result.withModeNames);
        }
        // panelProfile is changed only when a result was taken; a refused result leaves the
        // window's profile and report rate as they were.
        std::lock_guard lock(mutex_);
        if (taken) {
            const int profile =
                panel_.showLighting(panelState_.panelProfile(), panel_.state().activeProfile);
            panelState_.setPanelProfile(profile);
            panelState_.setReportRate(panel_.state().reportRate);
        }
    } else {
        std::lock_guard lock(mutex_);
        // With no pending read, showLighting still reselects the stored effect from the panel's
        // present state before the panel is shown.
        panel_.showLighting(panelState_.panelProfile(), panel_.state().activeProfile);
    }
    host_.showReportRate(panelState_.reportRate());
    show();
}

void LightingPanelController::readAgain(bool withModeNames) {
    // Without a keyboard no read is queued and the panel keeps what it holds.
    if (session_.keyboard() == nullptr) {
        return;
    }
    KeyboardAccess& keyboard = session_.keyboard()->access();
    // The repeated read is queued like any other worker job, so it runs after every lighting job
    // already queued; its completion calls showLighting, which may refuse and queue yet another
    // read if the user keeps changing things.
    session_.worker().submit(
        "lighting read again",
        [this, &keyboard, withModeNames](std::stop_token) {
            return readLighting(keyboard, withModeNames);
        },
        [this](int) { showLighting(); });
}

LightingView LightingPanelController::view() const {
    // view() can run while a worker job prepares a read, so the panel is read under the lock and
    // returned as a copy.
    std::lock_guard lock(mutex_);
    return panel_.view();
}

bool LightingPanelController::lightingOn() const {
    std::lock_guard lock(mutex_);
    return panel_.state().lightingOn;
}

void LightingPanelController::show() {
    const LightingView shown = view();
    if (shown.switchOn != shownOn_) {
        // The switch changed without a change of the panel's own (a read, the first show):
        // the key buttons are set up for the new state.
        view_.clearKeyMarks();
        engine_.noteFramesCleared();
        if (!shown.switchOn) {
            host_.showKeyAssignments();
        }
        shownOn_ = shown.switchOn;
    }
    // The panel is drawn before the key frames so that showKeyColours paints over a key map
    // already set up for the shown switch state.
    view_.showPanel(shown);
    if (shown.keyColoursShown) {
        showKeyColours();
    }
    updatePreviewTimer(shown);
}

void LightingPanelController::showKeyColours() {
    // frames_ is rebuilt from scratch: every key button gets a frame, unlike the preview ticks,
    // which send only the positions whose colour changed.
    frames_.clear();
    {
        std::lock_guard lock(mutex_);
        const int profile = panelState_.panelProfile();
        // The keys show their colours as the keyboard does, at its brightness.
        const int brightness = panel_.state().brightness;
        for (const KeyColourButton& button : keyColourButtons()) {
            // The mirror's colour is scaled by the panel's brightness, so at brightness 0 the
            // frames show the keys dark, as the keyboard does.
            frames_.push_back({button.buttonId, colourAtBrightness(panel_.keyColours().buttonColour(
                                                                       profile, button.buttonId),
                                                                   brightness)});
        }
    }
    view_.showKeyFrames(frames_);
    // The preview no longer knows what the frames show.
    engine_.forgetShownFrames();
}

// ---- Changes

void LightingPanelController::apply(PanelChange change, const char* jobName,
                                    std::function<void(int)> done) {
    // Only a change with groups and a connected keyboard runs a job; in every other case `done`,
    // when given, is called at once with 0, before the key map is touched.
    if (!change.sendsNothing() && session_.keyboard() != nullptr) {
        // groupsSubmitted_ is counted before the job is queued, so a read completed after this
        // point can never match it until the job has run and raised groupsSent_.
        ++groupsSubmitted_;
        KeyboardAccess& keyboard = session_.keyboard()->access();
        session_.worker().submit(
            jobName,
            [this, &keyboard, groups = std::move(change.groups)](std::stop_token) {
                const int result = sendLightingGroups(keyboard, groups);
                // groupsSent_ is raised after the send whatever its result, so a failed send still
                // counts as run for the read check in showLighting.
                groupsSent_.fetch_add(1);
                return result;
            },
            std::move(done));
    } else if (done) {
        done(0);
    }
    // The key-map requests run after queuing the job and before show(), which then draws the new
    // frames over the cleared marks.
    if (change.clearKeyMarks) {
        view_.clearKeyMarks();
        engine_.noteFramesCleared();
    }
    if (change.remarkAssignedKeys) {
        host_.showKeyAssignments();
    }
    // Recording the switch state here keeps show() from clearing the key marks a second time for a
    // change that has already said whether to clear them.
    shownOn_ = lightingOn();
    show();
}

void LightingPanelController::leaveLighting() {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.leaveLighting();
    }
    apply(std::move(change), "lighting off");
}

void LightingPanelController::enter() {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.enterLighting(panelState_.panelProfile());
    }
    apply(std::move(change), "lighting on");
}

void LightingPanelController::onSwitchClicked() {
    if (switchPending_) {
        return;  // Select profile is still on its way
    }
    if (lightingOn()) {
        leaveLighting();
        return;
    }
    if (session_.keyboard() == nullptr) {
        return;  // no keyboard: no profile can be selected, the switch stays off
    }
    // Set before asking so a second click during the profile selection is ignored by the check
    // above.
    switchPending_ = true;
    // The callback runs once the selection ends; only then is the switch released for further
    // clicks.
    host_.selectActiveProfile([this](bool selected) {
        switchPending_ = false;
        if (!selected) {
            show();  // refused: nothing changes, the switch stays off
            return;
        }
        // Select profile read the lighting of the profile; it is taken in, then the switch
        // goes on.
        showLighting();
        // The profile's lighting is taken in before enterLighting, so the switch goes on with the
        // selected profile's values rather than the old ones.
        enter();
    });
}

void LightingPanelController::restoreDefaultLighting() {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.restoreDefaultLighting(panelState_.panelProfile());
        // Each operation that can write a per-user file raises fileChanges_ under the same lock,
        // so a read prepared before it will be refused in showLighting.
        ++fileChanges_;
    }
    apply(std::move(change), "lighting defaults");
}

void LightingPanelController::paintKey(int controlId) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.paintKey(panelState_.panelProfile(), controlId);
        ++fileChanges_;
    }
    apply(std::move(change), "key colour");
}

void LightingPanelController::setKeyColour(int position, const RgbColour& colour,
                                           std::function<void(bool)> done) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.setKeyColour(panelState_.panelProfile(), position, colour);
        ++fileChanges_;
    }
    // The caller learns only whether the job's result was kSuccess; when nothing is sent (no
    // keyboard, or no groups), `done` gets the result 0.
    apply(std::move(change), "key colour",
          [done = std::move(done)](int result) { done(result == kSuccess); });
}

void LightingPanelController::onEffectSelected(int listPosition) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onEffectChange(panelState_.panelProfile(), listPosition);
    }
    apply(std::move(change), "lighting effect");
}

void LightingPanelController::onSlider(LightingSlider slider, int position) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onSliderMoved(panelState_.panelProfile(), slider, position);
    }
    apply(std::move(change), "lighting slider");
}

void LightingPanelController::onDirection(int direction) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onDirection(panelState_.panelProfile(), direction);
    }
    apply(std::move(change), "lighting direction");
}

void LightingPanelController::onColourPicked(const RgbColour& colour) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onColourPicked(panelState_.panelProfile(), colour);
    }
    apply(std::move(change), "lighting colour");
}

void LightingPanelController::onMulticolourToggle() {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onMulticolourToggle(panelState_.panelProfile());
    }
    apply(std::move(change), "lighting multicolour");
}

void LightingPanelController::onColourChoice(int choice) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onColourChoice(panelState_.panelProfile(), choice);
    }
    apply(std::move(change), "lighting colour choice");
}

void LightingPanelController::onBacklightClicked() {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onBacklightToggle(panelState_.panelProfile());
    }
    apply(std::move(change), "backlight");
}

void LightingPanelController::onColourValueDone(int channel, std::string_view text) {
    // The typed text goes through the same clamping as the live edit, so the value passed on is
    // the one the edit shows.
    const int value = clampColourEdit(text).value;
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onColourValueEdited(panelState_.panelProfile(), channel, value);
        ++fileChanges_;
    }
    apply(std::move(change), "lighting colour value");
}

bool LightingPanelController::paintsKeys() const {
    std::lock_guard lock(mutex_);
    const LightingState& state = panel_.state();
    // Painting needs the switch on, an editable profile and effect 20 selected in the list.
    return state.lightingOn && !state.noProfile && state.selectedEffectCode() == 20;
}

void LightingPanelController::beginPaintStroke(int controlId) {
    // A stroke begins only when keys can be painted; strokeStart_ 0 means no stroke, so later
    // moves do nothing. The mouse-down itself paints nothing here.
    strokeStart_ = paintsKeys() ? controlId : 0;
    strokeOver_ = strokeStart_;
    strokeLeftStart_ = false;
}

void LightingPanelController::paintStrokeOver(int controlId) {
    // Moves over no key, or over the key the stroke is already on, are ignored, so a key is
    // painted once per entry.
    if (strokeStart_ == 0 || controlId == 0 || controlId == strokeOver_) {
        return;
    }
    if (!strokeLeftStart_) {
        // The stroke's first key gets no click of its own once the mouse left it.
        strokeLeftStart_ = true;
        paintKey(strokeStart_);
    }
    // Re-entering a key after leaving it paints it again. Example: a stroke from button 5 over 6
    // and back to 5 paints 5, 6, then 5.
    strokeOver_ = controlId;
    paintKey(controlId);
}

void LightingPanelController::endPaintStroke() {
    // Resetting all three fields makes any move before the next beginPaintStroke a no-op.
    strokeStart_ = 0;
    strokeOver_ = 0;
    strokeLeftStart_ = false;
}

void LightingPanelController::onModeSelected(int position) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onModeSelected(panelState_.panelProfile(), position);
        ++fileChanges_;
    }
    apply(std::move(change), "user mode");
}

void LightingPanelController::onModeNameEdited(std::string_view text) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onModeNameEdited(panelState_.panelProfile(), text);
        ++fileChanges_;
    }
    apply(std::move(change), "user mode name");
}

void LightingPanelController::onBrushColour(const RgbColour& colour) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onBrushColour(panelState_.panelProfile(), colour);
        ++fileChanges_;
    }
    apply(std::move(change), "brush colour");
}

void LightingPanelController::onBaseColour(const RgbColour& colour) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onBaseColour(panelState_.panelProfile(), colour);
        ++fileChanges_;
    }
    apply(std::move(change), "base colour");
}

void LightingPanelController::onTool(int tool) {
    PanelChange change;
    {
        std::lock_guard lock(mutex_);
        change = panel_.onTool(panelState_.panelProfile(), tool);
        ++fileChanges_;
    }
    apply(std::move(change), "user mode tool");
}

// ---- The preview

bool LightingPanelController::previewWanted(const LightingView& shown) const {
    // The preview wants the window shown, the switch on and no notice over the panel.
    return windowShown_ && shown.switchOn && !shown.noticeShown;
}

void LightingPanelController::updatePreviewTimer(const LightingView& shown) {
    const bool wanted = previewWanted(shown);
    // The view is told only when the wanted state flips, so repeated shows do not restart a
    // running timer.
    if (wanted != previewTimerRunning_) {
        view_.setPreviewTimer(wanted);
    }
    previewTimerRunning_ = wanted;
}

void LightingPanelController::setWindowShown(bool shown) {
    // Repeated shown or hidden reports change nothing, so the frames are not forgotten again.
    if (shown == windowShown_) {
        return;
    }
    windowShown_ = shown;
    if (shown) {
        // What the frames showed before is not known any more: the first tick paints afresh.
        engine_.forgetShownFrames();
    }
    updatePreviewTimer(view());
}

void LightingPanelController::onPreviewTimer() {
    int effect = 0;
    bool multicolour = false;
    RgbColour colour;
    std::uint8_t direction = 0;
    // These defaults are used only when the tick stops the timer; the engine reads them only when
    // the tick is wanted.
    int brightness = kMaxBrightness;
    bool restart = false;
    bool wanted = false;
    {
        std::lock_guard lock(mutex_);
        const LightingState& state = panel_.state();
        wanted = windowShown_ && state.lightingOn && !state.noProfile;
        if (wanted) {
            // previewRestart 0 asks for a restart; setting it to 1 makes exactly one tick restart
            // the engine for each request.
            if (state.previewRestart == 0) {
                panel_.markPreviewRestarted();
                restart = true;
            }
            effect = state.effectCode;
            multicolour = state.multicolour;
            colour = state.colour;
            direction = state.direction;
            brightness = state.brightness;
        }
    }
    // A tick that finds the preview unwanted stops the timer itself, covering state changes that
    // did not pass through show().
    if (!wanted) {
        view_.setPreviewTimer(false);
        previewTimerRunning_ = false;
        return;
    }
    if (restart) {
        engine_.restart();
    }
    const PreviewFrame& frame = engine_.tick(effect, multicolour, colour, direction, brightness);
    if (frame.changed.none()) {
        return;  // nothing looks different: no repaint at all
    }
    frames_.clear();
    // Only positions flagged as changed are sent; each is fanned out to every button sharing that
    // position.
    for (int position = 0; position < kPreviewPositionCount; ++position) {
        if (!frame.changed.test(static_cast<std::size_t>(position))) {
            continue;
        }
        for (const int id : keyButtonsAtPosition(position)) {
            frames_.push_back({id, frame.colours[static_cast<std::size_t>(position)]});
        }
    }
    view_.showKeyFrames(frames_);
}

}  // namespace quillmar
