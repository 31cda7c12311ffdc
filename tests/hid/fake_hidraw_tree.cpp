// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/hid/fake_hidraw_tree.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "device/hid/fd_hotplug_events.h"

namespace quillmar::test_hidraw {
namespace fs = std::filesystem;
namespace {

// Parent folders are created first, so a file can be written deep in a tree that does not exist
// yet. Truncation means a second write replaces the contents instead of appending to them.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Works like writeFile but for raw bytes, written in binary mode so every descriptor byte reaches
// the file unchanged.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

FakeHidrawTree::FakeHidrawTree() {
    // mkdtemp rewrites the six trailing X characters in place, so pattern must be a writable copy;
    // afterwards it holds the name of the folder that was created.
    std::string pattern = (fs::temp_directory_path() / "quillmar-hidraw-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern;
    // The class folder and /dev exist from the start, so a tree with no nodes lists as empty
    // rather than as missing.
    fs::create_directories(root_ / "sys" / "class" / "hidraw");
    fs::create_directories(root_ / "dev");
}

// Errors go into ec, so a removal that fails does not throw out of the destructor.
FakeHidrawTree::~FakeHidrawTree() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string FakeHidrawTree::nodePath(int number) const {
    return (root_ / "dev" / ("hidraw" + std::to_string(number))).string();
}

// The HID device folder is nested under a USB interface folder. For example, number 2 gives
// sys/devices/usb1/1-2/1-2:1.0/0003:HID.2, and two levels up from it is the USB device folder 1-2
// that holds bcdDevice.
fs::path FakeHidrawTree::hidDevicePath(int number) const {
    const std::string usb = "1-" + std::to_string(number);
    return root_ / "sys" / "devices" / "usb1" / usb / (usb + ":1.0") /
           ("0003:HID." + std::to_string(number));
}

fs::path FakeHidrawTree::classEntry(int number) const {
    return root_ / "sys" / "class" / "hidraw" / ("hidraw" + std::to_string(number));
}

// One node gets the HID device's uevent and report_descriptor, optionally the USB device's
// bcdDevice, and a hidraw entry inside the HID folder that links back to it. It also gets a class
// symlink, an empty /dev file, and a socket pair that the opener finds by node path.
void FakeHidrawTree::addNode(const FakeNodeSetup& setup) {
    const std::string name = "hidraw" + std::to_string(setup.number);
    const fs::path hid = hidDevicePath(setup.number);
    writeFile(hid / "uevent", "DRIVER=hid-generic\nHID_ID=" + setup.hidId +
                                  "\nHID_NAME=Test device\nHID_PHYS=usb-0000:00:14.0-1/input0\n");
    writeBytes(hid / "report_descriptor", setup.descriptor);
    if (!setup.bcdDevice.empty()) {
        writeFile(hid.parent_path().parent_path() / "bcdDevice", setup.bcdDevice + "\n");
    }
    const fs::path entry = hid / "hidraw" / name;
    writeFile(entry / "uevent",
              "MAJOR=240\nMINOR=" + std::to_string(setup.number) + "\nDEVNAME=" + name + "\n");
    // The link sits in entry (hid/hidraw/hidrawN), so "../.." resolves to the HID device folder.
    fs::create_directory_symlink("../..", entry / "device");
    fs::create_directory_symlink(entry, classEntry(setup.number));
    writeFile(nodePath(setup.number), "");

    int fds[2];
    // SEQPACKET keeps message boundaries, so each send is one report and each receive takes at
    // most one.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
        throw std::runtime_error("socketpair failed");
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    // The pair is keyed by node path, so adding the same number again replaces the earlier pair.
    pairs_[nodePath(setup.number)] = Pair{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// The socket pair stays in pairs_. A removed node still fails to open, because the opener checks
// that the file exists before it looks at the pairs.
void FakeHidrawTree::removeNode(int number) {
    fs::remove(classEntry(number));
    fs::remove(nodePath(number));
    // Two parents up from the HID device is the USB device folder, so the interface, the HID
    // device and its hidraw entry all go with it.
    fs::remove_all(hidDevicePath(number).parent_path().parent_path());
}

// The new file is written beside the node and renamed over it. The path stays the same, but it
// names a file other than the one an earlier open saw.
void FakeHidrawTree::replaceNodeFile(int number) {
    const std::string fresh = nodePath(number) + ".new";
    writeFile(fresh, "");
    fs::rename(fresh, nodePath(number));
}

// The checks run in this order: a missing file gives ENOENT, a denied node EACCES, and a node
// without a pair ENXIO. Otherwise the opener returns a close-on-exec duplicate of the host end, so
// each open gets its own descriptor and the pair stays for later opens. The flags argument is not
// used.
HidrawNodeOpener FakeHidrawTree::opener() {
    return [this](const std::string& node, int) {
        std::error_code ec;
        if (!fs::exists(node, ec)) {
            errno = ENOENT;
            return -1;
        }
        if (denied_.count(node) != 0) {
            errno = EACCES;
            return -1;
        }
        const auto pair = pairs_.find(node);
        if (pair == pairs_.end()) {
            errno = ENXIO;
            return -1;
        }
        return ::fcntl(pair->second.host.get(), F_DUPFD_CLOEXEC, 0);
    };
}

// map::at throws std::out_of_range for a number that was never added.
int FakeHidrawTree::peer(int number) const {
    return pairs_.at(nodePath(number)).device.get();
}

void FakeHidrawTree::closePeer(int number) {
    // Only the device end is reset; the host end, and any duplicates already handed out, stay as
    // they were.
    pairs_.at(nodePath(number)).device.reset();
}

// Each call of the returned factory makes a new pipe. The read end backs an FdHotplugEvents
// source, and the write end goes into writers_ under the mutex, so announce reaches every source
// made so far. If pipe2 fails, the source is null.
HotplugSourceFactory FakeMonitor::factory() {
    return [this]() -> std::unique_ptr<HotplugEvents> {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
            return nullptr;
        }
        // The reader is shared by the drain lambda and the source it is passed to, so its
        // descriptor is held for as long as either of them is.
        auto reader = std::make_shared<UniqueFd>(ends[0]);
        {
            std::lock_guard lock(mutex_);
            writers_.emplace_back(ends[1]);
        }
        auto drain = [reader] {
            char bytes[64];
            // Reads until the pipe is empty. EAGAIN means every pending byte was taken, so the
            // result is Events; a read of zero (no write end left, as after breakDown) or any
            // other error gives Broken.
            for (;;) {
                const ssize_t got = ::read(reader->get(), bytes, sizeof bytes);
                if (got > 0) {
                    continue;
                }
                return got < 0 && errno == EAGAIN ? FdHotplugEvents::Drained::Events
                                                  : FdHotplugEvents::Drained::Broken;
            }
        };
        return std::make_unique<FdHotplugEvents>(reader->get(), drain, reader);
    };
}

// Writes one byte to each source. The result is not checked; a byte already waiting in a pipe
// wakes that source just the same.
void FakeMonitor::announce() {
    std::lock_guard lock(mutex_);
    for (const UniqueFd& writer : writers_) {
        const char event = 'e';
        [[maybe_unused]] const ssize_t written = ::write(writer.get(), &event, 1);
    }
}

// Once the write ends are dropped, a source's drain reads end of file and reports Broken. The
// watch then sees its sources fail.
void FakeMonitor::breakDown() {
    std::lock_guard lock(mutex_);
    writers_.clear();
}

// Counts the write ends held now: every source made since the last breakDown, whether or not it is
// still in use.
int FakeMonitor::sources() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(writers_.size());
}

}  // namespace quillmar::test_hidraw
