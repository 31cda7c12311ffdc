#include "device/device_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "recording_window_link.h"
#include "sim/simulated_keyboard.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using testing::RecordingWindowLink;
using testing::WindowEvent;

// Counts opens per path, to see which collections the watch looks at.
class CountingBackend : public HidBackend {
public:
    explicit CountingBackend(HidBackend& inner) : inner_(inner) {}
    bool listPaths(std::vector<std::string>& paths) override { return inner_.listPaths(paths); }
    std::unique_ptr<HidConnection> open(const std::string& path,
                                        const HidOpenOptions& options) override {
        std::lock_guard lock(mutex_);
        ++opens_[path];
        return inner_.open(path, options);
    }
    bool probe(const std::string& path) override { return inner_.probe(path); }
    int opens(const std::string& path) {
        std::lock_guard lock(mutex_);
        return opens_[path];
    }

private:
    HidBackend& inner_;
    std::mutex mutex_;
    std::map<std::string, int> opens_;
};

struct WatchFixture {
    explicit WatchFixture(sim::SimOptions options = {}, bool startHidden = false)
        : keyboard(options),
          counting(keyboard),
          watch(counting, app, window, [](const std::string& key) { return "text:" + key; }) {
        app.autoOpenDone = startHidden;
    }
    ~WatchFixture() { watch.stop(); }

    bool waitConnected(bool connected, std::chrono::milliseconds timeout = 5s) {
        return waitUntil([&] { return watch.connection().deviceConnected == connected; }, timeout);
    }
    // The connect notification has finished its work.
    bool waitNotified() {
        return waitUntil([&] { return app.autoOpenDone && !app.connectBusy; });
    }
    template <typename Predicate>
    static bool waitUntil(Predicate done, std::chrono::milliseconds timeout = 5s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    sim::SimulatedKeyboard keyboard;
    CountingBackend counting;
    AppState app;
    RecordingWindowLink window;
    DeviceWatch watch;
};

TEST(DeviceWatch, AKeyboardPresentAtStartIsReadAndTheWindowOpensOnce) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenPosted));
    ASSERT_TRUE(f.waitNotified());
    const auto events = f.window.events();
    const std::vector<WindowEvent> expected{testing::kProfileSent, testing::kConnectedIcon,
                                            testing::kOpenPosted};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(f.app.autoOpenDone);
    EXPECT_EQ(f.app.connectionReported, 1);
    EXPECT_EQ(f.app.macroSpace, 255 * 128);

    // The probe's device-info read, then the default key table and the device info.
    const auto sent = f.keyboard.trace().sent();
    ASSERT_EQ(sent.size(), 1u + 10u + 1u);
    EXPECT_EQ(sent[0][3], kOpReadDeviceInfo);
    for (std::size_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(sent[i][3], kOpReadDefaultKeyTable);
    }
    EXPECT_EQ(sent[11][3], kOpReadDeviceInfo);
    const auto table = f.watch.defaultKeyTable();
    const auto& expectedTable = f.keyboard.memory().defaultKeyTable;
    EXPECT_TRUE(std::equal(expectedTable.begin(), expectedTable.end(), table.begin()));
}

TEST(DeviceWatch, ControllerSizesFollowTheKeyboardAndTheTableIsZeroBeyondIt) {
    for (const KeyboardModel& model : {kModel7903, kModel505B}) {
        WatchFixture f(sim::SimOptions{.model = model});
        f.watch.start();
        ASSERT_TRUE(f.window.waitFor(testing::kProfileSent));
        EXPECT_EQ(f.watch.connection().keyPositions, model.keyPositions);
        EXPECT_EQ(f.watch.connection().keyTableSize, model.keyTableSize);
        const auto table = f.watch.defaultKeyTable();
        for (std::size_t i = static_cast<std::size_t>(model.keyTableSize); i < 512; ++i) {
            ASSERT_EQ(table[i], 0) << i;
        }
    }
}

TEST(DeviceWatch, StartedWithStartTheWindowStaysHidden) {
    WatchFixture f({}, /*startHidden=*/true);
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(f.window.count(testing::kProfileSent), 1u);
    EXPECT_EQ(f.window.count(testing::kOpenPosted), 0u);
}

TEST(DeviceWatch, NoKeyboardAtStartThenAttachedSendsProfileButDoesNotOpen) {
    WatchFixture f(sim::SimOptions{.pluggedIn = false});
    f.watch.start();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!f.app.autoOpenDone && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(f.app.autoOpenDone);
    EXPECT_TRUE(f.window.events().empty()) << "the first empty scan changes nothing";

    f.keyboard.plug();
    ASSERT_TRUE(f.window.waitFor(testing::kProfileSent));
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    EXPECT_EQ(f.window.count(testing::kOpenPosted), 0u);
}

TEST(DeviceWatch, UnplugIsNoticedAndAReplugAtAnotherPathReconnects) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenPosted));
    f.app.activeProfile = 1;
    f.window.clear();

    const auto unplugged = std::chrono::steady_clock::now();
    f.keyboard.unplug();
    ASSERT_TRUE(f.window.waitFor(testing::kDisconnectedIcon));
    EXPECT_LT(std::chrono::steady_clock::now() - unplugged, 2s);  // probed every 100 ms
    EXPECT_FALSE(f.watch.connection().deviceConnected);
    EXPECT_EQ(f.app.activeProfile, -1);
    const std::vector<WindowEvent> expected{testing::kDetachedSent, testing::kHidden,
                                            testing::kDisconnectedIcon};
    EXPECT_EQ(f.window.events(), expected);

    f.window.clear();
    f.keyboard.plug(/*atNewPath=*/true);
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    EXPECT_EQ(f.window.count(testing::kProfileSent), 1u);
    EXPECT_EQ(f.window.count(testing::kOpenPosted), 0u) << "only the first connect opens";
    EXPECT_TRUE(f.waitConnected(true));
}

TEST(DeviceWatch, TheKeyboardCollectionIsOpenedRejectedAndClosed) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kProfileSent));
    EXPECT_GE(f.counting.opens(f.keyboard.keyboardPath()), 1);
    EXPECT_GE(f.counting.opens(f.keyboard.configPath()), 1);
    // The other vendor's mouse is never opened: its path names no supported keyboard.
    std::vector<std::string> paths;
    f.keyboard.listPaths(paths);
    EXPECT_EQ(f.counting.opens(paths.back()), 0);
}

TEST(DeviceWatch, AFailedDefaultKeyTableReadShowsTheMessageAndKeepsTheBuiltInTable) {
    WatchFixture f;
    // The probe's read passes, the first chunk of the default table is refused.
    f.keyboard.setFaultPlan({.skipReports = 1, .errorReplies = 1});
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kProfileSent));
    EXPECT_EQ(f.window.count({WindowEvent::Message, 0, 0, "text:MAIN_DEFAULT_MATRIX_PROMPT"}), 1u);
    EXPECT_EQ(f.watch.defaultKeyTable(), builtInDefaultKeyTable());
}

TEST(DeviceWatch, KeyboardEventsBecomeTimersAndIconChanges) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenPosted));
    // The listener scans once a second until the event collection is open.
    std::this_thread::sleep_for(50ms);
    struct Case {
        std::uint16_t code;
        WindowEvent expected;
    };
    const Case cases[] = {
        {0x0401, {WindowEvent::Timer, kTimerLightingChanged, 0, {}}},
        {0x0402, {WindowEvent::Timer, kTimerNoProfile, 0, {}}},
        {0x0403, {WindowEvent::Timer, kTimerProfileChanged, 0, {}}},
        {0x1811, {WindowEvent::Icon, kIconAlert, 0, {}}},
        {0x1810, testing::kConnectedIcon},
    };
    for (const Case& c : cases) {
        f.window.clear();
        f.keyboard.sendEvent(c.code);
        EXPECT_TRUE(f.window.waitFor(c.expected)) << std::hex << c.code;
    }
    // Codes without an action, and the release report, change nothing.
    f.window.clear();
    for (std::uint16_t code :
         {std::uint16_t{0x1801}, std::uint16_t{0x1804}, std::uint16_t{0x0123}}) {
        f.keyboard.sendEvent(code);
    }
    f.keyboard.sendEvent(0x0401);
    ASSERT_TRUE(f.window.waitFor({WindowEvent::Timer, kTimerLightingChanged, 0, {}}));
    EXPECT_EQ(f.window.events().size(), 1u);
}

TEST(DeviceWatch, StopEndsBothThreadsPromptlyEvenWhileTheListenerWaits) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenPosted));
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    f.watch.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(f.watch.connection().deviceConnected);
}

TEST(DeviceWatch, CurrentProfileIsReadOnceAndSetThroughTheDeviceInfo) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenPosted));
    EXPECT_EQ(f.watch.currentProfile(), 0);
    EXPECT_EQ(f.window.count({WindowEvent::Notice, 0, 0, {}}), 1u);
    f.watch.setCurrentProfile(2);
    EXPECT_EQ(f.app.activeProfile, 2);
    EXPECT_EQ(f.keyboard.memory().deviceInfo[10], 2);
    f.watch.setCurrentProfile(-1);
    EXPECT_EQ(f.keyboard.memory().deviceInfo[10], 2) << "a negative profile is ignored";

    f.keyboard.pressProfileShortcut(3);
    f.app.activeProfile = -1;
    EXPECT_EQ(f.watch.currentProfile(), 3);
    EXPECT_EQ(f.window.count({WindowEvent::Notice, 1, 0, {}}), 1u);
    f.keyboard.setFaultPlan({.failWrites = 1});
    f.watch.setCurrentProfile(1);
    EXPECT_EQ(f.app.activeProfile, 3) << "a failed read changes nothing";
    f.keyboard.setFaultPlan({.skipReports = 1, .failWrites = 1});
    f.watch.setCurrentProfile(1);
    EXPECT_EQ(f.app.activeProfile, -1) << "a failed write leaves the profile unknown";
}

}  // namespace
}  // namespace quillmar
