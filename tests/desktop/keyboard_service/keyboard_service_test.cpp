// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard service over the main window's logic and the simulated keyboard: every call, its
// errors, and the properties following the keyboard whoever changed it.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/keyboard_service/keyboard_service.h"
#include "desktop/main_window/key_map.h"
#include "desktop/main_window/window_service_host.h"
#include "keys/key_lookup.h"
#include "store/profile_file_verdict.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

// Adds the service and its window host to the window fixture and collects every property name the
// service announces. host is declared before service, so it is built first and can be passed to
// the service's constructor.
struct ServiceFixture : WindowFixture {
    ServiceFixture() : host(controller), service(session, host) {
        // Names are copied into owned strings so wasAnnounced can check them after the callback
        // has returned.
        service.setChangeListener(
            [this](const ServiceProperties&, std::vector<std::string_view> names) {
                for (const std::string_view name : names) {
                    announced.emplace_back(name);
                }
            });
    }
    // The keyboard attached, as the session tells every view.
    void attach() {
        // Both the controller and the service are told, then queued work settles. The attach's own
        // announcements are dropped, so tests see only what their calls cause.
        controller.keyboardAttached();
        service.keyboardAttached();
        settle();
        announced.clear();
    }
    // Runs a call to its answer.
    ServiceReply call(const std::function<void(KeyboardService::Done)>& start) {
        // The Done callback stores the reply, and settle() runs the queued work that answers it.
        // An unanswered call fails the test and yields a Failed reply, so the caller's own checks
        // still run.
        std::optional<ServiceReply> answer;
        start([&answer](ServiceReply reply) { answer = std::move(reply); });
        settle();
        EXPECT_TRUE(answer.has_value()) << "the call was never answered";
        return answer.value_or(ServiceReply::failure(ServiceError::Failed, "no answer"));
    }
    // Lighting records sit 32 bytes apart in the simulated parameter memory, so slot 2 starts at
    // byte 64; kLightingRecordSize bytes are read from there.
    LightingRecord simRecord(int slot) {
        const sim::FirmwareMemory memory = link.keyboard.memory();
        return LightingRecord::fromBytes(std::span<const std::uint8_t, kLightingRecordSize>(
            memory.parameters.data() + 32 * slot, kLightingRecordSize));
    }
    int simActiveProfile() { return link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile]; }
    bool wasAnnounced(std::string_view name) const {
        return std::find(announced.begin(), announced.end(), name) != announced.end();
    }
    // Flips record (0, 4) between Disabled and Default, so it always differs from what was applied
    // and leaves an unapplied edit.
    void editSomething() {
        KeyFunctionRecord edited = record(0, 4);
        edited.type = edited.type == KeyFunctionType::Disabled ? KeyFunctionType::Default
                                                               : KeyFunctionType::Disabled;
        setRecord(0, 4, edited);
    }

    WindowServiceHost host;
    KeyboardService service;
    std::vector<std::string> announced;
};

// Before the attach no keyboard is reported. Afterwards the properties match the simulated
// keyboard's device info and the lighting record of its active profile.
TEST(KeyboardService, PropertiesAfterTheConnectAreTheKeyboards) {
    ServiceFixture f;
    EXPECT_FALSE(f.service.properties().connected);
    f.controller.keyboardAttached();
    f.service.keyboardAttached();
    f.settle();
    const ServiceProperties& p = f.service.properties();
    EXPECT_TRUE(p.connected);
    EXPECT_EQ(p.model, "320f:505b");
    EXPECT_EQ(p.activeProfile, f.simActiveProfile());
    const LightingRecord record = f.simRecord(p.activeProfile);
    EXPECT_EQ(p.reportRate, record.reportRate);
    EXPECT_EQ(p.effect, record.effectCode);
    EXPECT_EQ(p.brightness, record.brightness);
    EXPECT_EQ(p.speed, record.speed);
    // A fresh connection starts with nothing to apply.
    EXPECT_FALSE(p.unappliedEdits);
}

TEST(KeyboardService, CallsReachTheKeyboardAndThePropertiesBeforeTheAnswer) {
    ServiceFixture f;
    f.attach();

    // The property, its announcement and the window's profile buttons are all checked straight
    // after the answer.
    EXPECT_TRUE(f.call([&](auto done) { f.service.setActiveProfile(2, done); }).ok());
    EXPECT_EQ(f.simActiveProfile(), 2);
    EXPECT_EQ(f.service.properties().activeProfile, 2);
    EXPECT_TRUE(f.wasAnnounced("ActiveProfile"));
    // The window followed: its profile buttons show profile 2.
    EXPECT_EQ(f.view.profileChecked, 2);

    // The rate is written into the active profile's record, which is now slot 2.
    EXPECT_TRUE(f.call([&](auto done) { f.service.setReportRate(3, done); }).ok());
    EXPECT_EQ(f.simRecord(2).reportRate, 3);
    EXPECT_EQ(f.service.properties().reportRate, 3);

    LightingRequest lighting;
    lighting.brightness = 12;
    lighting.speed = 5;
    lighting.colour = 0x102030;
    EXPECT_TRUE(f.call([&](auto done) { f.service.setLighting(lighting, done); }).ok());
    const LightingRecord record = f.simRecord(2);
    EXPECT_EQ(record.brightness, 12);
    EXPECT_EQ(record.speed, 5);
    EXPECT_EQ(record.colour, (RgbColour{0x10, 0x20, 0x30}));
    EXPECT_FALSE(record.multicolour);
    EXPECT_EQ(f.service.properties().brightness, 12);
    EXPECT_EQ(f.service.properties().speed, 5);

    // The key name is given in lower case and is still found.
    EXPECT_TRUE(f.call([&](auto done) { f.service.setKeyColour("a", 0xFF8000, done); }).ok());
    const int position = [] {
        for (const KeyButtonEntry& entry : mainKeyTable()) {
            if (entry.code == keyCodeOfEnglishName("A")) {
                return entry.matrixPosition;
            }
        }
        return -1;
    }();
    // Stops here if A is missing from the main key table, so the index below is never computed
    // from -1.
    ASSERT_GE(position, 0);
    const auto colours = f.link.keyboard.memory().keyColors;
    // Key colours for profile 2, the active one, start at 512 * 2 and hold three bytes, red then
    // green then blue, per matrix position. So 0xFF8000 reads back as 0xFF, 0x80, 0x00.
    const std::size_t at = 512 * 2 + 3 * static_cast<std::size_t>(position);
    EXPECT_EQ(colours[at], 0xFF);
    EXPECT_EQ(colours[at + 1], 0x80);
    EXPECT_EQ(colours[at + 2], 0x00);
}

// Runs the remaining calls in turn on one keyboard: a backup that checkProfileFile accepts, a
// restore of it, an edit cleared by apply, a refresh, and readInfo, whose callback gets the info
// as well as the reply.
TEST(KeyboardService, BackupRestoreApplyRefreshAndReadInfo) {
    ServiceFixture f;
    f.attach();
    const std::string file = (f.temp.path() / "backup.fwc").string();
    EXPECT_TRUE(f.call([&](auto done) { f.service.backup(file, done); }).ok());
    EXPECT_TRUE(checkProfileFile(file).valid);
    EXPECT_TRUE(f.call([&](auto done) { f.service.restore(file, done); }).ok());

    f.editSomething();
    // The edit alone, without any service call, raises the flag and announces it.
    EXPECT_TRUE(f.service.properties().unappliedEdits);
    EXPECT_TRUE(f.wasAnnounced("UnappliedEdits"));
    EXPECT_TRUE(f.call([&](auto done) { f.service.apply(done); }).ok());
    EXPECT_FALSE(f.service.properties().unappliedEdits);
    // Applying also disables the window's Apply button.
    EXPECT_FALSE(f.view.applyEnabled);

    EXPECT_TRUE(f.call([&](auto done) { f.service.refresh(done); }).ok());

    // readInfo answers through its own callback, so it is settled by hand instead of through
    // call().
    std::optional<ServiceInfo> info;
    f.service.readInfo([&](ServiceReply reply, const ServiceInfo& read) {
        EXPECT_TRUE(reply.ok()) << reply.message;
        info = read;
    });
    f.settle();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->activeProfile, f.simActiveProfile());
    EXPECT_EQ(info->records[1], f.simRecord(1));
    EXPECT_FALSE(info->effects.empty());
    EXPECT_GT(info->macroSpace, 0);
}

// Each case must answer with its error and a message containing its text. The trace is cleared
// before each call so sent() holds only that call's reports.
TEST(KeyboardService, RefusalsSayWhatFailed) {
    ServiceFixture f;
    f.attach();
    // A file of a few text bytes, which restore refuses for its size.
    std::ofstream(f.temp.path() / "bad.fwc") << "not a profile file";
    const std::string bad = (f.temp.path() / "bad.fwc").string();
    LightingRequest noChange;
    LightingRequest badBrightness;
    badBrightness.brightness = 25;
    LightingRequest badDirection;
    badDirection.direction = 7;
    LightingRequest unknownEffect;
    unknownEffect.effect = 200;
    LightingRequest badKey;
    // A request carrying a problem text is refused with that text.
    badKey.problem = "unknown key \"x\"";
    struct Case {
        const char* name;
        std::function<void(KeyboardService::Done)> call;
        ServiceError error;
        const char* says;
    };
    const std::vector<Case> cases{
        {"profile 5", [&](auto done) { f.service.setActiveProfile(5, done); },
         ServiceError::Refused, "0, 1 or 2"},
        {"report rate 4", [&](auto done) { f.service.setReportRate(4, done); },
         ServiceError::Refused, "0, 1, 2 or 3"},
        {"no change", [&](auto done) { f.service.setLighting(noChange, done); },
         ServiceError::Refused, "no change given"},
        {"brightness 25", [&](auto done) { f.service.setLighting(badBrightness, done); },
         ServiceError::Refused, "brightness takes 0 to 24"},
        {"direction 7", [&](auto done) { f.service.setLighting(badDirection, done); },
         ServiceError::Refused, "direction takes 0 or 255"},
        {"effect 200", [&](auto done) { f.service.setLighting(unknownEffect, done); },
         ServiceError::Refused, "not among the keyboard's effects"},
        {"bus problem", [&](auto done) { f.service.setLighting(badKey, done); },
         ServiceError::Refused, "unknown key"},
        {"unknown key", [&](auto done) { f.service.setKeyColour("Nokey", 0xFF, done); },
         ServiceError::Refused, "no key is called \"Nokey\""},
        {"colour too big", [&](auto done) { f.service.setKeyColour("A", 0x1000000, done); },
         ServiceError::Refused, "0xRRGGBB"},
        {"relative backup", [&](auto done) { f.service.backup("b.fwc", done); },
         ServiceError::Refused, "must be absolute"},
        {"relative restore", [&](auto done) { f.service.restore("b.fwc", done); },
         ServiceError::Refused, "must be absolute"},
        {"bad file", [&](auto done) { f.service.restore(bad, done); }, ServiceError::Refused,
         "was refused: size"},
        {"backup folder missing",
         [&](auto done) { f.service.backup((f.temp.path() / "no" / "b.fwc").string(), done); },
         ServiceError::Failed, "could not be written"},
    };
    for (const Case& c : cases) {
        f.link.keyboard.trace().clear();
        const ServiceReply reply = f.call(c.call);
        EXPECT_EQ(reply.error, c.error) << c.name;
        EXPECT_NE(reply.message.find(c.says), std::string::npos) << c.name << ": " << reply.message;
        if (c.error == ServiceError::Refused) {
            // A refused call never wrote to the keyboard (reads may have been made).
            for (const Report& report : f.sent()) {
                // For a refused call, no report may carry kOpWriteParameters at byte 3.
                EXPECT_NE(report[3], kOpWriteParameters) << c.name;
            }
        }
    }
}

// Without a keyboard, calls fail with NoKeyboard. With an unapplied edit, switching profile,
// restore and refresh are refused while backup still runs, and nothing changes. A detach then
// clears connected and sets activeProfile to -1.
TEST(KeyboardService, NoKeyboardAndUnappliedEdits) {
    ServiceFixture f;
    EXPECT_EQ(f.call([&](auto done) { f.service.setReportRate(1, done); }).error,
              ServiceError::NoKeyboard);
    EXPECT_EQ(f.call([&](auto done) { f.service.apply(done); }).error, ServiceError::NoKeyboard);

    f.attach();
    f.editSomething();
    const int before = f.simActiveProfile();
    const std::string file = (f.temp.path() / "b.fwc").string();
    ASSERT_TRUE(f.call([&](auto done) { f.service.backup(file, done); }).ok());
    // The target profile always differs from the current one, so a switch that went through would
    // show.
    for (const auto& call : std::vector<std::function<void(KeyboardService::Done)>>{
             [&](auto done) { f.service.setActiveProfile(before == 1 ? 2 : 1, done); },
             [&](auto done) { f.service.restore(file, done); },
             [&](auto done) { f.service.refresh(done); }}) {
        const ServiceReply reply = f.call(call);
        EXPECT_EQ(reply.error, ServiceError::UnappliedEdits);
        EXPECT_NE(reply.message.find("not applied"), std::string::npos) << reply.message;
    }
    // Nothing was switched and the edits are still there.
    EXPECT_EQ(f.simActiveProfile(), before);
    EXPECT_TRUE(f.service.properties().unappliedEdits);
    EXPECT_TRUE(f.view.applyEnabled);

    // Detach takes effect at once, without a settle.
    f.service.keyboardDetached();
    EXPECT_FALSE(f.service.properties().connected);
    EXPECT_EQ(f.service.properties().activeProfile, -1);
    EXPECT_TRUE(f.wasAnnounced("Connected"));
}

// The fault plan makes writes fail, and the wanted rate differs from the current one so a wrong
// success would show. The plan is cleared before the checks, and the record must keep its old
// rate.
TEST(KeyboardService, AWriteTheKeyboardRefusesIsAFailure) {
    ServiceFixture f;
    f.attach();
    const int rate = f.simRecord(f.simActiveProfile()).reportRate;
    sim::FaultPlan plan;
    plan.failWrites = 100;
    f.link.keyboard.setFaultPlan(plan);
    const ServiceReply reply =
        f.call([&](auto done) { f.service.setReportRate(rate == 3 ? 2 : 3, done); });
    f.link.keyboard.setFaultPlan(sim::FaultPlan{});
    EXPECT_EQ(reply.error, ServiceError::Failed);
    EXPECT_EQ(f.simRecord(f.simActiveProfile()).reportRate, rate);
}

// Changes made outside the service still reach its properties: the window's report-rate button,
// and the keyboard's own profile key.
TEST(KeyboardService, PropertiesFollowTheWindowAndTheKeyboardsOwnKeys) {
    ServiceFixture f;
    f.attach();
    // The window's report-rate button: its job ends, the service reads again.
    const int rate = f.service.properties().reportRate;
    const int wanted = rate == 1 ? 2 : 1;
    // Driven through the controller; the service learns of it only when that job ends.
    f.controller.onReportRate(wanted);
    f.settle();
    EXPECT_EQ(f.service.properties().reportRate, wanted);
    EXPECT_TRUE(f.wasAnnounced("ReportRate"));

    // The keyboard's own profile key.
    f.announced.clear();
    // The target is never the current profile, so the switch is visible.
    const int profile = f.simActiveProfile() == 1 ? 2 : 1;
    f.link.keyboard.pressProfileShortcut(profile);
    // As the session would, both the controller and the service are told of the profile change.
    f.controller.profileChanged();
    f.service.profileChanged();
    f.settle();
    EXPECT_EQ(f.service.properties().activeProfile, profile);
    EXPECT_TRUE(f.wasAnnounced("ActiveProfile"));
}

}  // namespace
}  // namespace quillmar::testing

namespace quillmar::testing {
namespace {

// Undo and Redo reach the window's history; CanUndo and CanRedo follow it whoever took a step.
TEST(KeyboardService, UndoAndRedoTakeTheWindowsSteps) {
    // Marking a button in the window is one history step, which canUndo follows. Undoing it clears
    // the mark and the unapplied edit. Redo is refused while the key-assignment dialog is open,
    // and after one redo nothing is left to redo.
    ServiceFixture f;
    f.attach();
    EXPECT_FALSE(f.service.properties().canUndo);
    // With an empty history the refusal carries this exact message.
    const ServiceReply nothing = f.call([&](auto done) { f.service.undo(done); });
    EXPECT_EQ(nothing.error, ServiceError::Refused);
    EXPECT_EQ(nothing.message, "there is nothing to undo");

    // A mark in the window: one step.
    const int button = mainKeyTable().front().controlId;
    // A mark switch followed by a key click marks the first button of the main key table.
    f.controller.onMarkSwitch();
    f.controller.onKeyClick(button);
    EXPECT_TRUE(f.service.properties().canUndo);
    EXPECT_TRUE(f.service.properties().unappliedEdits);
    EXPECT_TRUE(f.wasAnnounced("CanUndo"));

    f.announced.clear();
    EXPECT_TRUE(f.call([&](auto done) { f.service.undo(done); }).ok());
    EXPECT_FALSE(f.view.marks.at(button)) << "the window shows the undone mark";
    EXPECT_FALSE(f.service.properties().canUndo);
    EXPECT_TRUE(f.service.properties().canRedo);
    EXPECT_FALSE(f.service.properties().unappliedEdits);
    EXPECT_TRUE(f.wasAnnounced("CanRedo"));
    EXPECT_TRUE(f.wasAnnounced("UnappliedEdits"));

    // Marks the key-assignment dialog as open, so the redo below is refused with a message naming
    // it.
    f.view.keyAssignmentOpen = 1;
    const ServiceReply open = f.call([&](auto done) { f.service.redo(done); });
    EXPECT_EQ(open.error, ServiceError::Refused);
    EXPECT_NE(open.message.find("dialog"), std::string::npos) << open.message;
    f.view.keyAssignmentOpen = 0;

    EXPECT_TRUE(f.call([&](auto done) { f.service.redo(done); }).ok());
    EXPECT_TRUE(f.view.marks.at(button));
    EXPECT_TRUE(f.service.properties().unappliedEdits);
    EXPECT_EQ(f.call([&](auto done) { f.service.redo(done); }).message, "there is nothing to redo");
}

}  // namespace
}  // namespace quillmar::testing

namespace quillmar::testing {
namespace {

// A desktop script's report of the focused application moves the keyboard as the X11 focus does;
// the program's own id changes nothing.
TEST(KeyboardService, AReportedFocusedApplicationIsFollowed) {
    // Only a rule for org.example.Game with profile 2 exists. Reporting org.example.game still
    // switches to it despite the different case, while the program's own id leaves the profile
    // alone.
    ServiceFixture f;
    f.attach();
    ApplicationProfiles rules;
    rules.set("org.example.Game", 2);
    f.controller.focus().setProfiles(rules);
    const int before = f.simActiveProfile();
    // The switch to 2 is only observable if the keyboard starts elsewhere.
    ASSERT_NE(before, 2);

    EXPECT_TRUE(f.call([&](auto done) {
                     f.service.focusedApplicationChanged("example.quillmar.Quillmar", done);
                 }).ok());
    EXPECT_EQ(f.simActiveProfile(), before);
    EXPECT_TRUE(f.call([&](auto done) {
                     f.service.focusedApplicationChanged("org.example.game", done);
                 }).ok());
    EXPECT_EQ(f.simActiveProfile(), 2);
    EXPECT_EQ(f.service.properties().activeProfile, 2);
    // An application id containing a line break is refused.
    const ServiceReply bad =
        f.call([&](auto done) { f.service.focusedApplicationChanged("two\nlines", done); });
    EXPECT_EQ(bad.error, ServiceError::Refused);
}

}  // namespace
}  // namespace quillmar::testing
