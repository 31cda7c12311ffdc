// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The device watch and the configuration store together, as the main window joins them: the
// connect message refreshes the image from the keyboard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "device/device_watch.h"
#include "store_fixture.h"
#include "tests/device/recording_keyboard_events.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using testing::RecordingKeyboardEvents;

struct ConnectedStore {
    ConnectedStore()
        : dataHome("XDG_DATA_HOME", (temp.path() / "data-home").c_str()),
          watch(keyboard, app, window),
          store(settings, copy, watch, prompter, temp.path() / "program") {
        window.onAttached = [this] {
            store.refreshFromKeyboard();
            refreshes++;
        };
    }
    ~ConnectedStore() { watch.stop(); }

    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    testing::TempFolder temp;
    testing::ScopedEnvironment dataHome;
    testing::EnglishTexts english;
    sim::SimulatedKeyboard keyboard;
    AppState app;
    RecordingKeyboardEvents window;
    testing::ScriptedPrompter prompter;
    SettingsImage settings;
    WorkingCopy copy;
    DeviceWatch watch;
    ProfileStore store;
    std::atomic<int> refreshes{0};
    KeyboardReadResult lastRefresh;  // written before refreshes counts up
};

const std::string kDefaultMatrixText =
    "The keyboard's default key layout could not be read. Please unplug the keyboard and plug it "
    "in again.";

TEST(ConnectedStore, APullOutDuringTheConnectRefreshIsSurvivedAndTheReplugReadsAgain) {
    ConnectedStore c;
    // The keyboard goes away in the middle of the key tables the refresh reads.
    c.keyboard.setFaultPlan({.removeAfterReports = 1 + 10 + 1 + 15});
    c.watch.start();
    ASSERT_TRUE(c.waitFor([&] { return c.refreshes == 1; }));
    {
        std::lock_guard lock(c.settings.mutex());
        EXPECT_EQ(c.settings.content().image, defaultImageContent().image)
            << "an unreadable keyboard leaves the default image";
    }
    ASSERT_TRUE(c.window.waitFor(testing::kDisconnectedIcon));

    // Someone changed profile 1 elsewhere; plugged in again, the keyboard is read again.
    sim::FirmwareMemory memory = c.keyboard.memory();
    memory.keyTables[512 + 3 * 9] = 0;  // position 9 (Esc's column) disabled in profile 1
    memory.keyTables[512 + 3 * 9 + 1] = 0;
    memory.keyTables[512 + 3 * 9 + 2] = 0;
    c.keyboard.setMemory(memory);
    c.keyboard.plug(true);
    ASSERT_TRUE(c.waitFor([&] { return c.refreshes == 2; }));
    std::lock_guard lock(c.settings.mutex());
    EXPECT_EQ(c.settings.content().record(1, 0x029).type, KeyFunctionType::Disabled)
        << "the key at position 9 is ` (scan code 0x29)";
    EXPECT_TRUE(std::filesystem::exists(c.store.cachePath()));
}

TEST(ConnectedStore, APullOutDuringAWriteLeavesTheImageAsItWas) {
    ConnectedStore c;
    c.watch.start();
    ASSERT_TRUE(c.waitFor([&] { return c.refreshes == 1; }));
    ASSERT_TRUE(c.waitFor([&] { return !c.app.connectBusy && c.app.connectionReported == 1; }));
    std::lock_guard lock(c.settings.mutex());
    KeyFunctionRecord record;
    record.type = KeyFunctionType::Disabled;
    c.settings.content().setRecord(0, 0x1E, record);
    const ImageBytes before = c.settings.content().image;
    c.keyboard.setFaultPlan({.removeAfterReports = 5});
    EXPECT_FALSE(writeToKeyboard(c.settings, c.copy, c.watch, c.prompter, true));
    EXPECT_EQ(c.settings.content().image, before);
}

// The connect's default key table read is answered with status 0xFF (the report after the
// start-up probe's device-info read). The window's refresh reads it again, so one refusal costs
// nothing; only when that read fails too is the image a stand-in, and writes read the table again
// before they are refused.
TEST(ConnectedStore, AFailedDefaultKeyTableReadAtConnectIsReadAgainByTheRefreshAndTheWrites) {
    ConnectedStore c;
    c.keyboard.setFaultPlan({.skipReports = 1, .errorReplies = 1});
    c.watch.start();
    ASSERT_TRUE(c.window.waitFor(testing::kConnectedIcon));
    ASSERT_TRUE(c.waitFor([&] { return c.refreshes.load() == 1; }));
    EXPECT_TRUE(c.watch.defaultKeyTableRead()) << "the refresh read it again";
    EXPECT_FALSE(c.copy.mirror.imageIsStandIn);
    ASSERT_TRUE(c.store.exportTo(c.temp / "backup.fwc"));

    // Unplugged and plugged in again; this time the refresh can't read the table either.
    c.keyboard.unplug();
    ASSERT_TRUE(c.window.waitFor(testing::kDisconnectedIcon));
    EXPECT_FALSE(c.watch.defaultKeyTableRead())
        << "pulled out, the keyboard's table no longer counts";
    c.window.clear();
    c.keyboard.setFaultPlan({.errorReplies = 1});  // the connect's read of the table
    c.window.onAttached = [&c] {
        c.keyboard.setFaultPlan({.errorReplies = 1});
        c.lastRefresh = c.store.refreshFromKeyboard();
        c.refreshes++;
    };
    c.keyboard.plug();
    ASSERT_TRUE(c.waitFor([&] { return c.refreshes.load() == 2; }));
    EXPECT_EQ(c.lastRefresh.failure, KeyboardReadFailure::DefaultKeyTable);
    EXPECT_TRUE(c.copy.mirror.imageIsStandIn);

    // Apply's write of a stand-in sends nothing.
    c.keyboard.trace().clear();
    EXPECT_EQ(writeSettingsToKeyboard(c.settings, c.copy, c.watch, c.prompter, false).failure,
              KeyboardWriteFailure::StandInImage);
    EXPECT_TRUE(c.keyboard.trace().sent().empty());
    // An import reads the table again first; refused while that fails, through once it works.
    c.keyboard.setFaultPlan({.errorReplies = 1});
    EXPECT_FALSE(c.store.importFrom(c.temp / "backup.fwc"));
    std::size_t written = 0;
    for (const Report& report : c.keyboard.trace().sent()) {
        written += report[3] != kOpReadDefaultKeyTable ? 1u : 0u;
    }
    EXPECT_EQ(written, 0u) << "only the read of the table was sent";
    EXPECT_EQ(c.prompter.messages, std::vector<std::string>{kDefaultMatrixText});

    c.keyboard.trace().clear();
    c.prompter.messages.clear();
    EXPECT_TRUE(c.store.importFrom(c.temp / "backup.fwc"));
    std::size_t keyTableReports = 0;
    for (const Report& report : c.keyboard.trace().sent()) {
        keyTableReports += report[3] == kOpWriteKeyTable ? 1u : 0u;
    }
    EXPECT_EQ(keyTableReports, 30u);
    EXPECT_TRUE(c.prompter.messages.empty());
    EXPECT_FALSE(c.copy.mirror.imageIsStandIn) << "the file chosen is the keyboard's now";
}

}  // namespace
}  // namespace quillmar
