// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard service: what the running program offers other programs of the user (the D-Bus
// service; qt/dbus_service is its bus side). It is one more view of the desktop session beside the
// window: its calls run as jobs of the session's one keyboard worker, in order with the window's,
// and each is answered when its job has ended. Its properties follow the keyboard whoever changed
// it (the window, the keyboard's own keys, a call here): they are read again after every job of
// the worker and every keyboard event, and each change is announced.
//
// Everything here runs on the window thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/keyboard_service/keyboard_service_host.h"
#include "desktop/keyboard_service/service_properties.h"
#include "desktop/keyboard_service/service_reply.h"
#include "desktop/session/desktop_session.h"
#include "desktop/session/session_events.h"
#include "lighting/lighting_changes.h"

namespace quillmar {

// What ReadInfo answers: what quillmar-cli info shows.
struct ServiceInfo {
    std::string devicePath;
    int activeProfile = -1;
    int macroSpace = 0;
    std::vector<std::uint8_t> effects;
    std::array<LightingRecord, kLightingSlotCount> records{};
};

// SetLighting's arguments, as the bus gave them: each may be missing.
struct LightingRequest {
    std::optional<std::int64_t> effect;
    std::optional<std::int64_t> brightness;
    std::optional<std::int64_t> speed;
    std::optional<std::int64_t> direction;
    std::optional<std::uint32_t> colour;  // 0xRRGGBB
    std::optional<bool> multicolour;
    // A key that is not one of these, or a value of the wrong type: refused with this message.
    std::string problem;
};

class KeyboardService : public SessionEvents {
public:
    using Done = std::function<void(ServiceReply)>;
    using Changed = std::function<void(const ServiceProperties&, std::vector<std::string_view>)>;

    // Hears the session's events and the end of every worker job from now on.
    KeyboardService(DesktopSession& session, KeyboardServiceHost& host);
    ~KeyboardService() override;
    KeyboardService(const KeyboardService&) = delete;
    KeyboardService& operator=(const KeyboardService&) = delete;

    const ServiceProperties& properties() const { return properties_; }
    // Hears every change of the properties, with the names of those that changed.
    void setChangeListener(Changed listener) { changed_ = std::move(listener); }

    void setActiveProfile(int profile, Done done);
    void setReportRate(int rate, Done done);
    void setLighting(const LightingRequest& request, Done done);
    void setKeyColour(std::string_view key, std::uint32_t rgb, Done done);
    void backup(const std::string& path, Done done);
    void restore(const std::string& path, Done done);
    void apply(Done done);
    void refresh(Done done);
    // The window's Undo and Redo of its unapplied edits.
    void undo(Done done);
    void redo(Done done);
    // A desktop script tells which application has the focus (Wayland, where the program can't
    // see it by itself).
    void focusedApplicationChanged(const std::string& appId, Done done);
    void readInfo(std::function<void(ServiceReply, const ServiceInfo&)> done);

    // SessionEvents
    void keyboardAttached() override;
    void keyboardDetached() override;
    void profileChanged() override;
    void lightingChanged() override;
    void noEditableProfile() override;
    void activeProfileRead(int profile) override;

private:
    // The keyboard link when a keyboard is connected; else `done` is answered NoKeyboard.
    KeyboardProfiles* keyboardFor(const Done& done);
    // Refuses (and answers) while the window holds unapplied edits.
    bool refuseWithEdits(const Done& done, std::string_view what);
    // A job that changes the keyboard and then reads its lighting records, so that the properties
    // are up to date when the call is answered. `write` returns nothing when it worked, else the
    // reply.
    using Write = std::function<std::optional<ServiceReply>(KeyboardProfiles& keyboard)>;
    void submitWrite(std::string name, KeyboardProfiles& keyboard, Write write,
                     std::function<void()> afterWrite, Done done);
    // Reads the properties again after the jobs queued so far (one read queued at a time).
    void readAgain();
    void takeProperties(ServiceProperties next);
    void noteEdits();
    // UnappliedEdits, CanUndo and CanRedo of the window's edits into `properties`.
    void takeEdits(ServiceProperties& properties) const;
    void takeHistoryStep(bool undo, Done done);

    DesktopSession& session_;
    KeyboardServiceHost& host_;
    ServiceProperties properties_;
    Changed changed_;
    bool readQueued_ = false;
    int editsListener_ = 0;
    // Cleared by the destructor: completions of jobs still queued then do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quillmar
