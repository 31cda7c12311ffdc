// The device watch and the configuration store together, as the main window joins them: the
// connect message refreshes the image from the keyboard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../device/recording_window_link.h"
#include "device/device_watch.h"
#include "store_fixture.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using testing::RecordingWindowLink;

struct ConnectedStore {
    ConnectedStore()
        : dataHome("XDG_DATA_HOME", (temp.path() / "data-home").c_str()),
          watch(keyboard, app, window, [](const std::string& key) { return text(key); }),
          store(settings, copy, watch, prompter, temp.path() / "program") {
        window.onSend = [this](std::uint32_t message, std::uint64_t tag) {
            if (message == WM_MAIN_PROFILE && tag == kTagProfile) {
                store.refreshFromKeyboard();
                refreshes++;
            }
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
    RecordingWindowLink window;
    testing::ScriptedPrompter prompter;
    SettingsImage settings;
    WorkingCopy copy;
    DeviceWatch watch;
    ProfileStore store;
    std::atomic<int> refreshes{0};
};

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
// start-up probe's device-info read). The window is told, and neither Apply's write nor an
// import sends anything until a re-plug has read the table from the keyboard.
TEST(ConnectedStore, NoKeyTableIsSentAfterAFailedDefaultKeyTableReadUntilAReplug) {
    const std::string defaultMatrixText =
        "The keyboard's default key layout could not be read. Please unplug the keyboard and "
        "plug it in again.";
    ConnectedStore c;
    c.keyboard.setFaultPlan({.skipReports = 1, .errorReplies = 1});
    c.watch.start();
    ASSERT_TRUE(c.window.waitFor(testing::kConnectedIcon));
    EXPECT_TRUE(c.window.waitFor({testing::WindowEvent::Message, 0, 0, defaultMatrixText}));
    EXPECT_FALSE(c.watch.defaultKeyTableRead());
    ASSERT_TRUE(c.store.exportTo(c.temp / "backup.fwc"));

    c.keyboard.trace().clear();
    {
        std::lock_guard lock(c.settings.mutex());
        EXPECT_FALSE(writeToKeyboard(c.settings, c.copy, c.watch, c.prompter, true));
    }
    EXPECT_FALSE(c.store.importFrom(c.temp / "backup.fwc"));
    EXPECT_TRUE(c.keyboard.trace().sent().empty()) << "not one report was sent";
    EXPECT_EQ(c.prompter.messages, std::vector<std::string>(2, defaultMatrixText));

    // Unplugged and plugged in again: the table is read on the new connection.
    c.keyboard.unplug();
    ASSERT_TRUE(c.window.waitFor(testing::kDisconnectedIcon));
    c.window.clear();
    c.keyboard.plug();
    ASSERT_TRUE(c.window.waitFor(testing::kConnectedIcon));
    EXPECT_TRUE(c.watch.defaultKeyTableRead());
    c.keyboard.trace().clear();
    c.prompter.messages.clear();
    EXPECT_TRUE(c.store.importFrom(c.temp / "backup.fwc"));
    std::size_t keyTableReports = 0;
    for (const Report& report : c.keyboard.trace().sent()) {
        keyTableReports += report[3] == kOpWriteKeyTable ? 1u : 0u;
    }
    EXPECT_EQ(keyTableReports, 30u);
    EXPECT_TRUE(c.prompter.messages.empty());

    // Pulled out, the keyboard's table no longer counts.
    c.window.clear();
    c.keyboard.unplug();
    ASSERT_TRUE(c.window.waitFor(testing::kDisconnectedIcon));
    EXPECT_FALSE(c.watch.defaultKeyTableRead());
}

}  // namespace
}  // namespace quillmar
