// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/hidraw_backend.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "device/hid/hidraw_path.h"
#include "device/hid_path.h"
#include "device/report_descriptor.h"
#include "tests/hid/fake_hidraw_tree.h"
#include "tests/hid/recorded_waits.h"
#include "tests/hid/report_descriptors.h"

namespace quillmar {
namespace {

namespace fs = std::filesystem;
using test_hidraw::FakeHidrawTree;
using test_hidraw::FakeNodeSetup;
using test_hidraw::RecordedWaits;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// These are HID_ID strings as they are written into uevent; the listed paths carry them as
// lowercase vid/pid pairs.
constexpr const char* kKeyboard505B = "0003:0000320F:0000505B";
constexpr const char* kKeyboard7903 = "0003:00000C45:00007903";
constexpr const char* kOtherVendor = "0003:0000046D:0000C077";

const HidOpenOptions kReadWrite{true, true, true, false};
const HidOpenOptions kReadOnly{true, false, true, false};

// The keyboard as it shows itself: interface 0 the boot keyboard, interface 1 the consumer
// control and the configuration collection.
void addKeyboard(FakeHidrawTree& tree, int first, const char* hidId = kKeyboard505B) {
    // Both nodes share the HID_ID and the bcdDevice "0105", which an open reports as versionNumber
    // 0x0105. Node first+1 has two collections, so it gets two paths.
    tree.addNode({first, hidId, test_descriptors::kBootKeyboard, "0105"});
    tree.addNode({first + 1, hidId, test_descriptors::consumerAndVendor(), "0105"});
}

// Builds the path form the backend lists: the /dev node, '#', the lowercase ids, then "&col_0" and
// the collection number. For example, node 2 with collection 1 gives
// .../dev/hidraw2#vid_320f&pid_505b&col_01.
std::string path(const FakeHidrawTree& tree, int node, const char* ids, int collection) {
    return tree.nodePath(node) + "#" + ids + "&col_0" + std::to_string(collection);
}

// MSG_NOSIGNAL keeps a send to a closed end from raising SIGPIPE. On a SEQPACKET socket the whole
// report goes out as one packet, so the count must equal its size.
void send(int fd, const Bytes& report) {
    ASSERT_EQ(::send(fd, report.data(), report.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(report.size()));
}

// Does not block. It returns one waiting packet, cut to 16384 bytes, or an empty vector when
// nothing is waiting or recv fails.
Bytes receive(int fd) {
    Bytes bytes(16384);
    const ssize_t count = ::recv(fd, bytes.data(), bytes.size(), MSG_DONTWAIT);
    bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return bytes;
}

// Returns a report of length bytes, all set to fill except the first, which holds the report id;
// length must be at least 1.
Bytes report(std::uint8_t id, std::size_t length, std::uint8_t fill) {
    Bytes bytes(length, fill);
    bytes[0] = id;
    return bytes;
}

// The nodes are listed in numeric order: a plain string sort would put hidraw10 right after
// hidraw1.
TEST(HidrawBackend, ListsOneEntryPerCollectionInNodeOrder) {
    FakeHidrawTree tree;
    // Made out of order, and more than eight nodes, so that hidraw10 must follow hidraw9.
    tree.addNode({10, kOtherVendor, test_descriptors::kMouse, ""});
    addKeyboard(tree, 1);
    tree.addNode({0, kOtherVendor, test_descriptors::kBootKeyboard, ""});
    for (int n = 3; n <= 9; ++n) {
        tree.addNode({n, kOtherVendor, test_descriptors::kMouse, ""});
    }
    HidrawBackend backend = tree.backend();
    std::vector<std::string> paths;
    // listPaths fills the given vector and reports success through its return value.
    ASSERT_TRUE(backend.listPaths(paths));

    // Node 2 has two collections and so two entries, col_00 and col_01; every other node has one.
    std::vector<std::string> expected = {
        path(tree, 0, "vid_046d&pid_c077", 0),
        path(tree, 1, "vid_320f&pid_505b", 0),
        path(tree, 2, "vid_320f&pid_505b", 0),
        path(tree, 2, "vid_320f&pid_505b", 1),
    };
    for (int n = 3; n <= 10; ++n) {
        expected.push_back(path(tree, n, "vid_046d&pid_c077", 0));
    }
    EXPECT_EQ(paths, expected);
}

TEST(HidrawBackend, ListGrowsAndShrinksWithTheNodes) {
    FakeHidrawTree tree;
    HidrawBackend backend = tree.backend();
    // Starting with "stale" shows that listPaths replaces the vector's contents instead of
    // appending to them.
    std::vector<std::string> paths{"stale"};
    ASSERT_TRUE(backend.listPaths(paths));
    EXPECT_TRUE(paths.empty());
    for (int n = 0; n < 12; ++n) {
        tree.addNode({n, kOtherVendor, test_descriptors::kMouse, ""});
        ASSERT_TRUE(backend.listPaths(paths));
        EXPECT_EQ(paths.size(), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(paths.back(), path(tree, n, "vid_046d&pid_c077", 0));
    }
    // A removed node leaves no slot: paths[4] is node 5 and the list has 11 entries. A broken
    // node, by contrast, keeps an empty string in its slot.
    tree.removeNode(4);
    ASSERT_TRUE(backend.listPaths(paths));
    EXPECT_EQ(paths.size(), 11U);
    EXPECT_EQ(paths[4], path(tree, 5, "vid_046d&pid_c077", 0));
}

// A missing class folder lists as empty and succeeds. A regular file in its place cannot be read
// as a folder, so the listing fails.
TEST(HidrawBackend, MissingClassFolderIsAnEmptyListAndAnUnreadableOneAFailure) {
    FakeHidrawTree tree;
    fs::remove(tree.root() / "sys" / "class" / "hidraw");
    HidrawBackend backend = tree.backend();
    std::vector<std::string> paths;
    EXPECT_TRUE(backend.listPaths(paths));
    EXPECT_TRUE(paths.empty());
    std::ofstream(tree.root() / "sys" / "class" / "hidraw") << "not a folder";
    EXPECT_FALSE(backend.listPaths(paths));
}

// The same two HID_IDs appear once with uppercase and once with lowercase hex digits.
TEST(HidrawBackend, PathsCarryTheIdentifiersInLowerCase) {
    const char* hidIds[] = {"0003:0000320F:0000505B", "0003:0000320f:0000505b",
                            "0003:00000C45:00007903", "0003:00000c45:00007903"};
    for (const char* hidId : hidIds) {
        FakeHidrawTree tree;
        tree.addNode({0, hidId, test_descriptors::kConsumer, ""});
        HidrawBackend backend = tree.backend();
        std::vector<std::string> paths;
        ASSERT_TRUE(backend.listPaths(paths));
        ASSERT_EQ(paths.size(), 1U) << hidId;
        // Takes everything from the last '#' on, which is the part that carries the ids.
        const std::string ids = paths[0].substr(paths[0].rfind('#'));
        std::string lower = ids;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(ids, lower);
        // Character 9 of the HID_ID is '3' in "0003:0000320F" and '0' in "0003:00000C45", which
        // tells which pair of ids to expect.
        const bool is505B = hidId[9] == '3';
        EXPECT_EQ(vendorIdOfPath(paths[0]), is505B ? 0x320F : 0x0C45) << paths[0];
        EXPECT_EQ(productIdOfPath(paths[0]), is505B ? 0x505B : 0x7903) << paths[0];
    }
}

TEST(HidrawBackend, OpensEachCollectionWithItsAttributesAndDescriptor) {
    FakeHidrawTree tree;
    addKeyboard(tree, 0);
    tree.addNode({2, kOtherVendor, test_descriptors::kMouse, ""});
    HidrawBackend backend = tree.backend();
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.listPaths(paths));
    // The four entries are node 0, two collections of node 1, and node 2.
    ASSERT_EQ(paths.size(), 4U);

    // What the selection logic does: ids from the path, then the collection's usage after open.
    std::vector<std::string> accepted;
    // Follows the selection order: the path's ids filter out node 2 without opening it, and only
    // the opened collections are matched by usage page and usage from the parsed descriptor.
    for (const std::string& candidate : paths) {
        if (vendorIdOfPath(candidate) != 0x320F || productIdOfPath(candidate) != 0x505B) {
            continue;
        }
        auto connection = backend.open(candidate, kReadWrite);
        ASSERT_NE(connection, nullptr) << candidate;
        EXPECT_EQ(connection->attributes().vendorId, 0x320F);
        EXPECT_EQ(connection->attributes().productId, 0x505B);
        EXPECT_EQ(connection->attributes().versionNumber, 0x0105);
        const auto descriptor = parseReportDescriptor(connection->reportDescriptor());
        ASSERT_TRUE(descriptor.has_value());
        // collectionIndex indexes the parsed descriptor's collections, so it is checked against
        // their count before being used.
        ASSERT_LT(connection->collectionIndex(), descriptor->collections.size());
        const HidCaps caps = descriptor->collections[connection->collectionIndex()].capabilities();
        if (caps.usagePage == 0xFF1C && caps.usage == 0x92) {
            accepted.push_back(candidate);
        }
    }
    // Only collection 1 of node 1 has the usage page and usage the loop looks for, so it is the
    // one path accepted.
    EXPECT_EQ(accepted, (std::vector<std::string>{path(tree, 1, "vid_320f&pid_505b", 1)}));
}

TEST(HidrawBackend, BrokenNodesLeaveEmptySlotsAndTheRestIsListed) {
    FakeHidrawTree tree;
    // All seven nodes start valid; nodes 1 to 5 are then broken in a different way each.
    for (int n = 0; n < 7; ++n) {
        tree.addNode({n, kKeyboard7903, test_descriptors::kConsumer, ""});
    }
    // 1: HID_ID garbage; 2: no DEVNAME; 3: truncated descriptor; 4: no HID uevent;
    // 5: DEVNAME that climbs out of /dev.
    std::ofstream(tree.hidDevicePath(1) / "uevent") << "HID_ID=0003:zz:7903\n";
    std::ofstream(tree.classEntry(2) / "uevent") << "MAJOR=240\nMINOR=2\n";
    Bytes truncated(test_descriptors::kConsumer.begin(), test_descriptors::kConsumer.end() - 4);
    std::ofstream(tree.hidDevicePath(3) / "report_descriptor", std::ios::binary)
        .write(reinterpret_cast<const char*>(truncated.data()),
               static_cast<std::streamsize>(truncated.size()));
    // With the uevent gone, node 4's HID device has no HID_ID to read.
    fs::remove(tree.hidDevicePath(4) / "uevent");
    std::ofstream(tree.classEntry(5) / "uevent") << "DEVNAME=../etc/passwd\n";

    HidrawBackend backend = tree.backend();
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.listPaths(paths));
    // Broken nodes keep their slots as empty strings, so the list still has seven entries and
    // index n still matches node n.
    ASSERT_EQ(paths.size(), 7U);
    EXPECT_EQ(paths[0], path(tree, 0, "vid_0c45&pid_7903", 0));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(paths[static_cast<std::size_t>(n)], "") << "node " << n;
    }
    EXPECT_EQ(paths[6], path(tree, 6, "vid_0c45&pid_7903", 0));
}

// Removing the node after the listing leaves paths[2], collection 1 of node 1, pointing at
// nothing.
TEST(HidrawBackend, NodeThatVanishedAfterTheListDoesNotOpen) {
    FakeHidrawTree tree;
    addKeyboard(tree, 0);
    HidrawBackend backend = tree.backend();
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.listPaths(paths));
    tree.removeNode(1);
    EXPECT_EQ(backend.open(paths[2], kReadWrite), nullptr);
    // A vanished node is an ordinary failure and leaves no message to show.
    EXPECT_EQ(backend.lastOpenError(), "");
    // Only the device node gone, the class entry still there.
    fs::remove(tree.nodePath(0));
    EXPECT_EQ(backend.open(paths[0], kReadWrite), nullptr);
}

TEST(HidrawBackend, NodeNameTakenByAnotherDeviceDoesNotOpenTheOldPath) {
    FakeHidrawTree tree;
    addKeyboard(tree, 0);
    HidrawBackend backend = tree.backend();
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.listPaths(paths));
    tree.removeNode(1);
    tree.addNode({1, kOtherVendor, test_descriptors::consumerAndVendor(), ""});
    // The old path carries the keyboard's ids while hidraw1 now belongs to another vendor, so it
    // does not open. After a new listing, paths[2] names the new device and opens.
    EXPECT_EQ(backend.open(paths[2], kReadWrite), nullptr);
    ASSERT_TRUE(backend.listPaths(paths));
    EXPECT_NE(backend.open(paths[2], kReadWrite), nullptr);
}

TEST(HidrawBackend, PathsOfAnotherShapeOrCollectionDoNotOpen) {
    FakeHidrawTree tree;
    addKeyboard(tree, 0);
    HidrawBackend backend = tree.backend();
    const std::string noSuchCollection = path(tree, 1, "vid_320f&pid_505b", 2);
    // The paths tried are: empty, a node with no '#' part, col_02 on a node whose descriptor has
    // only collections 0 and 1, and a collection that is not a number.
    for (const std::string& bad : {std::string(""), tree.nodePath(1), noSuchCollection,
                                   tree.nodePath(1) + "#vid_320f&pid_505b&col_x"}) {
        EXPECT_EQ(backend.open(bad, kReadWrite), nullptr) << bad;
    }
}

TEST(HidrawBackend, MissingPermissionOnAKeyboardNamesTheUdevRule) {
    FakeHidrawTree tree;
    addKeyboard(tree, 0, kKeyboard7903);
    tree.addNode({2, kOtherVendor, test_descriptors::kMouse, ""});
    // The opener returns EACCES for nodes 1 and 2; node 0 can still be opened.
    tree.denyAccess(1);
    tree.denyAccess(2);
    HidrawBackend backend = tree.backend();
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.listPaths(paths));

    // paths[2] is on the denied keyboard node 1. The message must name the rule file, udevadm, the
    // node path and the ids in lowercase vid:pid form.
    EXPECT_EQ(backend.open(paths[2], kReadWrite), nullptr);
    const std::string message = backend.lastOpenError();
    EXPECT_NE(message.find("install the udev rule: "), std::string::npos) << message;
    EXPECT_NE(message.find("70-quillmar.rules"), std::string::npos) << message;
    EXPECT_NE(message.find("udevadm"), std::string::npos) << message;
    EXPECT_NE(message.find(tree.nodePath(1)), std::string::npos) << message;
    EXPECT_NE(message.find("0c45:7903"), std::string::npos) << message;

    // Another vendor's device: nothing to add. A successful open clears the message.
    EXPECT_EQ(backend.open(paths[3], kReadOnly), nullptr);
    EXPECT_EQ(backend.lastOpenError(), "");
    ASSERT_EQ(backend.open(paths[2], kReadWrite), nullptr);
    EXPECT_NE(backend.lastOpenError(), "");
    // Node 0 is not denied, so this open succeeds and clears the message again.
    EXPECT_NE(backend.open(paths[0], kReadWrite), nullptr);
    EXPECT_EQ(backend.lastOpenError(), "");
}

TEST(HidrawBackend, ProbeSeesTheSameNodeAndNoticesRemovalAndReplacement) {
    FakeHidrawTree tree;
    addKeyboard(tree, 0);
    HidrawBackend backend = tree.backend();
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.listPaths(paths));
    auto connection = backend.open(paths[2], kReadWrite);
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(backend.probe(paths[2]));
    // paths[1] was never opened but still probes true, so probe does not need an open connection.
    EXPECT_TRUE(backend.probe(paths[1]));

    tree.replaceNodeFile(1);  // unplugged and plugged in again under the same name
    // The file at the path is no longer the one the open connection saw, so probing that path
    // fails.
    EXPECT_FALSE(backend.probe(paths[2]));
    // Another collection of the new node opened meanwhile changes nothing for the old connection.
    ASSERT_NE(backend.open(paths[1], kReadOnly), nullptr);
    EXPECT_FALSE(backend.probe(paths[2]));
    EXPECT_TRUE(backend.probe(paths[1]));
    // Opened again, the path is the new device's.
    ASSERT_NE(backend.open(paths[2], kReadWrite), nullptr);
    EXPECT_TRUE(backend.probe(paths[2]));
    tree.removeNode(0);
    EXPECT_FALSE(backend.probe(paths[0]));
    // A string that is not in path form probes false.
    EXPECT_FALSE(backend.probe("not a path"));
}

// Each test starts with three paths: 0 for node 0 (boot keyboard), 1 and 2 for the two collections
// of node 1. Members are built in declaration order, so tree and waits must come before backend,
// which uses both.
class HidrawTransfer : public testing::Test {
protected:
    void SetUp() override {
        addKeyboard(tree, 0);
        ASSERT_TRUE(backend.listPaths(paths));
        ASSERT_EQ(paths.size(), 3U);
    }
    std::unique_ptr<HidConnection> openCollection(std::size_t index,
                                                  const HidOpenOptions& options = kReadWrite) {
        auto connection = backend.open(paths[index], options);
        EXPECT_NE(connection, nullptr);
        return connection;
    }

    FakeHidrawTree tree;
    RecordedWaits waits;
    HidrawBackend backend = tree.backend(waits.waits());
    std::vector<std::string> paths;
};

TEST(HidrawWaits, TheProgramWaitsWithPollAndTheSteadyClock) {
    const HidrawWaits waits;
    ASSERT_TRUE(waits.poll);
    ASSERT_TRUE(waits.nowMs);
    using PollFunction = int (*)(pollfd*, nfds_t, int);
    // target returns null unless the stored callable is a plain function pointer of exactly this
    // type.
    const PollFunction* target = waits.poll.target<PollFunction>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(*target, &::poll);
    const long long before = HidrawWaits::steadyMilliseconds();
    EXPECT_LE(before, waits.nowMs());
}

TEST_F(HidrawTransfer, TimedReadOfAQuietDeviceWaitsItsTimeoutAndFails) {
    auto consumer = openCollection(1);
    ASSERT_NE(consumer, nullptr);
    Bytes buffer(5, 0xAA);
    std::size_t transferred = 99;
    EXPECT_FALSE(consumer->read(buffer, transferred, 300));
    EXPECT_EQ(transferred, 0U);
    // Exactly one wait, with the full timeout, is recorded before the read fails.
    EXPECT_EQ(waits.timeouts(), (std::vector<int>{300}));
}

TEST_F(HidrawTransfer, ReadWithoutLimitEndsWhenAnotherThreadStops) {
    auto consumer = openCollection(1, kReadOnly);
    ASSERT_NE(consumer, nullptr);
    std::atomic<bool> stopped{false};
    std::atomic<bool> returnedBeforeStop{false};
    std::atomic<bool> result{true};
    std::size_t transferred = 99;
    std::thread reader([&] {
        Bytes buffer(5);
        result = consumer->read(buffer, transferred, kHidInfinite);
        // Records whether the read returned before the stop flag was set, which would mean it
        // never waited.
        returnedBeforeStop = !stopped.load();
    });
    // waitUntilWaiting makes the stop land during the read's wait, not before it starts.
    EXPECT_TRUE(waits.waitUntilWaiting()) << "the read must wait";
    stopped = true;
    consumer->stop();
    reader.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(returnedBeforeStop);
    EXPECT_EQ(transferred, 0U);

    // The stop was used up by that read: the next one gets the next report.
    send(tree.peer(1), {0x03, 0x01, 0x04, 0x00, 0x00});
    Bytes buffer(5);
    EXPECT_TRUE(consumer->read(buffer, transferred, 1000));
    EXPECT_EQ(buffer, (Bytes{0x03, 0x01, 0x04, 0x00, 0x00}));
}

TEST_F(HidrawTransfer, StopWithNothingWaitingEndsTheNextTransferAtOnce) {
    auto vendor = openCollection(2);
    ASSERT_NE(vendor, nullptr);
    vendor->stop();
    Bytes buffer(64);
    std::size_t transferred = 99;
    // A stop with no transfer waiting is kept and ends the next read at once, even one without a
    // limit. Each stop ends one transfer, so the write needs a second stop.
    EXPECT_FALSE(vendor->read(buffer, transferred, kHidInfinite));
    EXPECT_EQ(transferred, 0U);
    vendor->stop();
    EXPECT_FALSE(vendor->write(report(0x04, 64, 0x11), transferred, kHidInfinite));
    // The stopped write sent nothing to the device.
    EXPECT_TRUE(receive(tree.peer(1)).empty());
    // With no stop pending, the same write goes through.
    EXPECT_TRUE(vendor->write(report(0x04, 64, 0x11), transferred, 1000));
}

TEST_F(HidrawTransfer, EachCollectionReadsOnlyItsOwnReports) {
    auto consumer = openCollection(1, kReadOnly);
    ASSERT_NE(consumer, nullptr);
    // The comments name these reports; the consumer collection skips the id 4 reply and returns
    // the id 3 event behind it.
    send(tree.peer(1), report(0x04, 64, 0x55));          // configuration reply
    send(tree.peer(1), {0x03, 0x02, 0x04, 0x00, 0x00});  // consumer event
    Bytes buffer(5);
    std::size_t transferred = 0;
    ASSERT_TRUE(consumer->read(buffer, transferred, 1000));
    EXPECT_EQ(transferred, 5U);
    EXPECT_EQ(buffer, (Bytes{0x03, 0x02, 0x04, 0x00, 0x00}));
    consumer.reset();

    auto vendor = openCollection(2);
    ASSERT_NE(vendor, nullptr);
    send(tree.peer(1), {0x03, 0x03, 0x04, 0x00, 0x00});
    send(tree.peer(1), report(0x04, 64, 0x66));
    Bytes reply(64);
    ASSERT_TRUE(vendor->read(reply, transferred, 1000));
    EXPECT_EQ(transferred, 64U);
    EXPECT_EQ(reply, report(0x04, 64, 0x66));
    // Nothing of this collection left: a filtered report does not end a timed read early, and
    // the wait after it is only what is left of the timeout.
    waits.clear();
    send(tree.peer(1), {0x03, 0x01, 0x04, 0x00, 0x00});
    EXPECT_FALSE(vendor->read(reply, transferred, 300));
    // The recorded clock moves kReadyAfterMs ahead before the filtered report is seen, so the
    // second wait asks only for what is left of the 300 ms, and the read still fails.
    EXPECT_EQ(waits.timeouts(), (std::vector<int>{300, 300 - RecordedWaits::kReadyAfterMs}));
}

// The boot keyboard's reports carry no id, so the read puts 0x00 first and shifts the report by
// one: 8 bytes sent become 9 received.
TEST_F(HidrawTransfer, UnnumberedReportsGetAZeroIdByte) {
    auto keyboard = openCollection(0, kReadOnly);
    ASSERT_NE(keyboard, nullptr);
    send(tree.peer(0), {0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
    Bytes buffer(9, 0xAA);
    std::size_t transferred = 0;
    ASSERT_TRUE(keyboard->read(buffer, transferred, 1000));
    EXPECT_EQ(transferred, 9U);
    EXPECT_EQ(buffer, (Bytes{0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(HidrawTransfer, ShortReportLeavesNothingOfAnEarlierOne) {
    auto consumer = openCollection(1, kReadOnly);
    ASSERT_NE(consumer, nullptr);
    send(tree.peer(1), {0x03, 0x01});
    Bytes buffer(5, 0xAA);
    std::size_t transferred = 0;
    ASSERT_TRUE(consumer->read(buffer, transferred, 1000));
    EXPECT_EQ(transferred, 2U);
    // Buffer bytes past the two-byte report are zeroed, not left as 0xAA.
    EXPECT_EQ(buffer, (Bytes{0x03, 0x01, 0x00, 0x00, 0x00}));
}

TEST_F(HidrawTransfer, LongReportIsCutToTheBuffer) {
    auto consumer = openCollection(1, kReadOnly);
    ASSERT_NE(consumer, nullptr);
    send(tree.peer(1), report(0x03, 300, 0x77));
    Bytes buffer(5);
    std::size_t transferred = 0;
    ASSERT_TRUE(consumer->read(buffer, transferred, 1000));
    EXPECT_EQ(transferred, 5U);
    // Only the first five of the 300 bytes are copied, and transferred counts those five.
    EXPECT_EQ(buffer, (Bytes{0x03, 0x77, 0x77, 0x77, 0x77}));
}

TEST_F(HidrawTransfer, WritesSendTheReportIdFirst) {
    auto vendor = openCollection(2);
    ASSERT_NE(vendor, nullptr);
    std::size_t transferred = 0;
    const Bytes command = report(0x04, 64, 0x21);
    ASSERT_TRUE(vendor->write(command, transferred, 1000));
    EXPECT_EQ(transferred, 64U);
    EXPECT_EQ(receive(tree.peer(1)), command);
    // A report id of another collection is not this collection's to send.
    EXPECT_FALSE(vendor->write(report(0x03, 5, 0), transferred, 1000));
    EXPECT_EQ(transferred, 0U);
    EXPECT_TRUE(receive(tree.peer(1)).empty());
    EXPECT_FALSE(vendor->write(Bytes{}, transferred, 1000));
}

TEST_F(HidrawTransfer, UnnumberedWritesKeepTheirZeroByteForHidraw) {
    auto keyboard = openCollection(0);
    ASSERT_NE(keyboard, nullptr);
    std::size_t transferred = 0;
    // A collection without ids takes a leading zero byte and passes it on unchanged; any other
    // first byte is refused.
    ASSERT_TRUE(keyboard->write(Bytes{0x00, 0x02}, transferred, 1000));
    EXPECT_EQ(transferred, 2U);
    EXPECT_EQ(receive(tree.peer(0)), (Bytes{0x00, 0x02}));
    EXPECT_FALSE(keyboard->write(Bytes{0x01, 0x02}, transferred, 1000));
}

TEST_F(HidrawTransfer, WriteToABlockedDeviceFailsAfterTheTimeout) {
    auto vendor = openCollection(2);
    ASSERT_NE(vendor, nullptr);
    // Fill the socket until the kernel takes no more, as a device that stops reading would.
    const Bytes filler = report(0x04, 64, 0);
    std::size_t transferred = 0;
    int sent = 0;
    // A write with timeout 0 succeeds until the socket buffer is full. The 100000 cap ends the
    // loop if it never fills, and the next assertion then fails.
    while (vendor->write(filler, transferred, 0) && sent < 100000) {
        ++sent;
    }
    ASSERT_LT(sent, 100000);
    waits.clear();
    EXPECT_FALSE(vendor->write(filler, transferred, 300));
    EXPECT_EQ(transferred, 0U);
    // A write to the full socket waits once for the whole timeout and sends nothing.
    EXPECT_EQ(waits.timeouts(), (std::vector<int>{300}));
}

TEST_F(HidrawTransfer, ReadWithoutLimitFailsWhenTheDeviceGoesAway) {
    auto consumer = openCollection(1, kReadOnly);
    ASSERT_NE(consumer, nullptr);
    tree.closePeer(1);
    // Runs on another thread so the test can stop waiting after 10 s instead of hanging.
    auto reader = std::async(std::launch::async, [&consumer] {
        Bytes buffer(5);
        std::size_t transferred = 0;
        return consumer->read(buffer, transferred, kHidInfinite);
    });
    if (reader.wait_for(10s) != std::future_status::ready) {
        // The stop lets the reader thread end before the future is destroyed.
        consumer->stop();  // let the test end; the read should have failed by itself
        FAIL() << "the read went on waiting for a device that is gone";
    }
    EXPECT_FALSE(reader.get());
}

TEST(HidrawBackend, RealOpenOfAFifoNodeTimesOut) {
    // The default opener: open(2) on a named pipe standing in for the node.
    FakeHidrawTree tree;
    tree.addNode({0, kKeyboard505B, test_descriptors::kConsumer, ""});
    fs::remove(tree.nodePath(0));
    ASSERT_EQ(::mkfifo(tree.nodePath(0).c_str(), 0600), 0);
    RecordedWaits waits;
    // An empty opener makes the backend use its default open(2). The FIFO gives no data, so the
    // timed read fails after one wait.
    HidrawBackend backend(tree.roots(), {}, waits.waits());
    std::vector<std::string> paths;
    ASSERT_TRUE(backend.listPaths(paths));
    ASSERT_EQ(paths.size(), 1U);
    auto connection = backend.open(paths[0], kReadWrite);
    ASSERT_NE(connection, nullptr);
    Bytes buffer(5);
    std::size_t transferred = 99;
    EXPECT_FALSE(connection->read(buffer, transferred, 300));
    EXPECT_EQ(waits.timeouts(), (std::vector<int>{300}));
    EXPECT_EQ(transferred, 0U);
}

TEST(HidrawBackend, EnvironmentPointsTheFactoryAtAnotherTree) {
    FakeHidrawTree tree;
    tree.addNode({0, kKeyboard505B, test_descriptors::kConsumer, ""});
    ::setenv("QUILLMAR_SYSFS_ROOT", tree.roots().sysfs.c_str(), 1);
    ::setenv("QUILLMAR_DEV_ROOT", tree.roots().dev.c_str(), 1);
    // The variables are removed right after the factory reads them, so other tests see the default
    // roots again.
    auto backend = makeHidrawBackend();
    ::unsetenv("QUILLMAR_SYSFS_ROOT");
    ::unsetenv("QUILLMAR_DEV_ROOT");
    std::vector<std::string> paths;
    ASSERT_TRUE(backend->listPaths(paths));
    EXPECT_EQ(paths, (std::vector<std::string>{path(tree, 0, "vid_320f&pid_505b", 0)}));
}

}  // namespace
}  // namespace quillmar
