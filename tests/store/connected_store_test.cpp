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

}  // namespace
}  // namespace quillmar
