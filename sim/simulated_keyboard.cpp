// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/simulated_keyboard.h"

#include <sys/prctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "sim/command_frame.h"
#include "sim/report_descriptors.h"
#include "sim/state_file.h"

namespace quillmar::sim {

using Clock = std::chrono::steady_clock;

namespace {

// Keyboard is interface 0 on node nodeBase. Events and Config are collections 0 and 1 of interface
// 1 on node nodeBase + 1. ForeignMouse keeps its own node.
enum class Interface { Keyboard, Events, Config, ForeignMouse };

constexpr std::uint16_t kForeignVendor = 0x046D;
constexpr std::uint16_t kForeignProduct = 0xC077;
// The foreign mouse's node does not follow nodeBase, so its path stays the same across every plug.
constexpr int kForeignNode = 90;

// For example, node 3, vendor 0x1234, product 0xabcd, interface 1 and collection 1 give
// "sim/hidraw3#vid_1234&pid_abcd&mi_01&col_01".
std::string makePath(int node, std::uint16_t vendor, std::uint16_t product, int interface,
                     int collection) {
    char text[96];
    std::snprintf(text, sizeof text, "sim/hidraw%d#vid_%04x&pid_%04x&mi_%02d&col_%02d", node,
                  vendor, product, interface, collection);
    return text;
}

// Short sleeps are only as exact as the thread's timer slack; the timing model needs them to
// land within a few microseconds.
void tightenTimerSlack() {
    // Timer slack is a per-thread setting, so each writing thread sets it once, to 1 ns; the
    // result of prctl is not checked.
    thread_local bool done = false;
    if (!done) {
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        done = true;
    }
}

// Which file a path names and how it last changed: saves replace the file, so its identity
// changes with every save.
struct FileStamp {
    // The device and inode tell a replaced file from the old one even when its size and time
    // match; == compares all four fields.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // The modification time is folded into nanoseconds: 5 s and 200 ns give 5'000'000'200.
    return FileStamp{info.st_dev, info.st_ino, info.st_size,
                     info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

}  // namespace

// The state shared by the backend, every connection and every hotplug watcher. Connections hold it
// through shared_ptr, so they can outlive the SimulatedKeyboard. Its fields are used under mutex.
struct SimulatedKeyboard::Core {
    // Only the options the core keeps are copied here. The SimulatedKeyboard constructor loads the
    // state file and sets up the fault plan.
    explicit Core(const SimOptions& options)
        : firmware(options.model),
          stateFile(options.stateFile),
          latency(options.reportLatency),
          present(options.pluggedIn) {}

    std::mutex mutex;
    // Wakes waiting reads on a new reply or event, a plug or unplug, a stop, a new fault plan and
    // the keyboard's destruction.
    std::condition_variable changed;
    KeyboardFirmware firmware;
    FaultSchedule faults;
    ReportTrace trace;
    std::optional<std::filesystem::path> stateFile;
    // The state file as last loaded or saved.
    std::optional<FileStamp> stateStamp;
    // Holds only the latest message; a later failure replaces an earlier one.
    std::string stateError;
    std::chrono::microseconds latency;
    // The bus runs in frames of `latency` from busEpoch: a report written during a frame goes
    // out in it (one report per frame) and its reply is ready when the frame ends.
    Clock::time_point busEpoch{};
    // -1 means no frame has been claimed yet; the next claimFrame then starts a new epoch at its
    // own time.
    long long lastFrame = -1;
    bool present;
    // The identity of the device nodes: it grows with every plug, so old handles stay dead and
    // a probe of a path opened before the plug fails, whatever the path.
    int generation = 0;
    std::map<std::string, int> openedGeneration;  // by path, as of its last open
    // Interface 1 sits on nodeBase + 1, which is why a plug at a new path adds 2.
    int nodeBase = 0;
    std::deque<Frame> replies;
    // Late replies, given out just before the reply to the next report written.
    std::deque<Frame> heldReplies;
    // Each event is a report id followed by the code's low byte and then its high byte.
    std::deque<std::array<std::uint8_t, 3>> events;
    // Plugs and unplugs so far, for the hotplug sources; they wait on their own condition, so
    // that report traffic does not wake them.
    unsigned long long plugChanges = 0;
    std::condition_variable_any plugChanged;
    // Reads waiting now; observers wait on their own condition, so that the readers, which
    // announce themselves, do not wake each other.
    int waitingReads = 0;
    std::condition_variable readsChanged;

    // Computed from the current nodeBase and model, so a path saved before a plug at a new path no
    // longer matches. The final return only covers values outside the enum.
    std::string pathOf(Interface which) const {
        const KeyboardModel& m = firmware.model();
        switch (which) {
            case Interface::Keyboard:
                return makePath(nodeBase, m.vendorId, m.productId, 0, 0);
            case Interface::Events:
                return makePath(nodeBase + 1, m.vendorId, m.productId, 1, 0);
            case Interface::Config:
                return makePath(nodeBase + 1, m.vendorId, m.productId, 1, 1);
            case Interface::ForeignMouse:
                return makePath(kForeignNode, kForeignVendor, kForeignProduct, 0, 0);
        }
        return {};
    }

    // The end of the frame the next report goes out in.
    Clock::time_point claimFrame(Clock::time_point now) {
        if (lastFrame < 0) {
            busEpoch = now;
        }
        const long long current = (now - busEpoch) / latency;
        lastFrame = std::max(current, lastFrame + 1);
        return busEpoch + latency * (lastFrame + 1);
    }

    // After a save of our own the stamp is refreshed, so reloadIfChanged does not take that save
    // for another program's. A failed save leaves the memory dirty, so the next trigger tries
    // again, and reloads stay held off meanwhile.
    void saveIfDirty() {
        if (!stateFile || !firmware.dirty()) {
            return;
        }
        if (saveStateFile(*stateFile, firmware.model(), firmware.memory())) {
            firmware.clearDirty();
            stateStamp = stampOf(*stateFile);
        } else {
            stateError = "cannot save the simulator state to " + stateFile->string();
        }
    }

    // Another program (quillmar-cli, or the desktop program) runs the same keyboard through the
    // same state file: what it saved is what the keyboard holds. Taken between command groups
    // only, and never over changes of our own that are not saved yet.
    void reloadIfChanged() {
        if (!stateFile || firmware.inConfigGroup() || firmware.dirty()) {
            return;
        }
        const std::optional<FileStamp> now = stampOf(*stateFile);
        // A missing file counts as unchanged: the memory as held now stays.
        if (!now || now == stateStamp) {
            return;
        }
        // When the load fails, the memory and the stamp stay as they were, so the same file is
        // tried again at the next call. The load's error does not reach stateError.
        LoadedState loaded = loadStateFile(*stateFile, firmware.model());
        if (loaded.memory) {
            firmware.memory() = std::move(*loaded.memory);
            stateStamp = now;
        }
    }

    // The caller holds mutex. Pending replies and events are dropped so none of them outlive this
    // plug. The generation stays, but alive() fails through present, and the notify makes waiting
    // reads return false.
    void unplugLocked() {
        present = false;
        replies.clear();
        heldReplies.clear();
        events.clear();
        changed.notify_all();
        ++plugChanges;
        plugChanged.notify_all();
    }

    // The new generation makes every connection opened before it fail alive(), even at the same
    // path. The queues and the firmware are not touched.
    void plugLocked(bool atNewPath) {
        if (atNewPath) {
            nodeBase += 2;
        }
        ++generation;
        present = true;
        changed.notify_all();
        ++plugChanges;
        plugChanged.notify_all();
    }
};

namespace {

// One handle per open, bound to the generation it was opened in. The foreign mouse gets -1, which
// generation (0 and rising) never equals, so its reads and writes always fail.
class SimConnection : public HidConnection {
public:
    SimConnection(std::shared_ptr<SimulatedKeyboard::Core> core, Interface which, int generation)
        : core_(std::move(core)), which_(which), generation_(generation) {}

    HidAttributes attributes() const override {
        if (which_ == Interface::ForeignMouse) {
            return {kForeignVendor, kForeignProduct, 0x0110};
        }
        const KeyboardModel& m = core_->firmware.model();
        return {m.vendorId, m.productId, 0x0105};
    }

    // Events and Config share the descriptor of interface 1; collectionIndex tells the two
    // collections apart.
    std::vector<std::uint8_t> reportDescriptor() const override {
        switch (which_) {
            case Interface::Keyboard:
                return bootKeyboardDescriptor();
            case Interface::ForeignMouse:
                return foreignMouseDescriptor();
            default:
                return controlInterfaceDescriptor();
        }
    }

    std::size_t collectionIndex() const override { return which_ == Interface::Config ? 1 : 0; }

    // A negative timeout other than kHidInfinite counts as 0. A reply longer than buffer is cut to
    // fit, yet the trace records the whole frame.
    bool read(std::span<std::uint8_t> buffer, std::size_t& transferred, int timeoutMs) override {
        transferred = 0;
        std::unique_lock lock(core_->mutex);
        // The deadline is fixed once before the loop, so wake-ups, spurious or not, never stretch
        // the timeout.
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            if (takeStop() || !alive()) {
                return false;
            }
            // This is checked on every pass, so a plan set while the read waits fails it at its
            // next wake-up.
            if (which_ == Interface::Events && core_->faults.nextEventReadFails()) {
                return false;
            }
            if (which_ == Interface::Config && !core_->replies.empty()) {
                const Frame next = core_->replies.front();
                core_->replies.pop_front();
                transferred = std::min(buffer.size(), next.size());
                std::copy_n(next.begin(), transferred, buffer.begin());
                core_->trace.record(Direction::Received, next);
                return true;
            }
            if (which_ == Interface::Events && !core_->events.empty()) {
                // event refers into the deque, so it is popped only after the copy.
                const auto& event = core_->events.front();
                transferred = std::min(buffer.size(), event.size());
                std::copy_n(event.begin(), transferred, buffer.begin());
                core_->events.pop_front();
                return true;
            }
            // This comes after the queue checks, so a report already waiting is returned even with
            // a timeout of 0.
            if (timeoutMs != kHidInfinite && Clock::now() >= deadline) {
                return false;
            }
            // The count is raised and announced before each wait, and lowered after it, so
            // waitingReads shows only reads that are blocked right now.
            ++core_->waitingReads;
            core_->readsChanged.notify_all();
            if (timeoutMs == kHidInfinite) {
                core_->changed.wait(lock);
            } else {
                core_->changed.wait_until(lock, deadline);
            }
            --core_->waitingReads;
        }
    }

    bool write(std::span<const std::uint8_t> report, std::size_t& transferred,
               int /*timeoutMs*/) override {
        transferred = 0;
        std::unique_lock lock(core_->mutex);
        // Only the configuration collection takes writes; a pending stop is used up and fails this
        // write.
        if (takeStop() || !alive() || which_ != Interface::Config) {
            return false;
        }
        // Only whole output reports of this collection go out, as through hidraw.
        if (report.size() != kFrameBytes || report[0] != kConfigReportId) {
            return false;
        }
        // Reloading the file before the firmware sees the report lets a save by another program
        // apply to it.
        core_->reloadIfChanged();
        // One decision is drawn for every accepted report, even one that later fails because the
        // keyboard went away during its frame.
        const FaultDecision fault = core_->faults.next();
        if (core_->latency.count() > 0) {
            tightenTimerSlack();
            const auto slotEnd = core_->claimFrame(Clock::now());
            lock.unlock();
            // The frame is claimed before the lock is released, so a write from another thread
            // lands in a later frame, while reads and events go on meanwhile.
            std::this_thread::sleep_until(slotEnd);
            lock.lock();
            if (!alive()) {
                return false;
            }
        }
        // A failed write still used up its bus frame; it is neither traced nor handled by the
        // firmware.
        if (fault.failWrite) {
            return false;
        }
        Frame frame{};
        std::copy(report.begin(), report.end(), frame.begin());
        // Traced before handling, so a report the firmware does not answer still appears in the
        // trace.
        core_->trace.record(Direction::Sent, frame);
        std::optional<Frame> reply = core_->firmware.handle(frame);
        // Replies that came late arrive now, ahead of this report's own.
        while (!core_->heldReplies.empty()) {
            core_->replies.push_back(core_->heldReplies.front());
            core_->heldReplies.pop_front();
        }
        // The firmware has taken the report, but its reply is lost, along with the held replies
        // just queued, when unplugLocked clears the queues. A replug then bumps the generation, so
        // this handle is dead as well.
        if (fault.removeAfter) {
            core_->unplugLocked();
            if (core_->faults.plan().replugAtNewPath) {
                core_->plugLocked(true);
            }
        } else if (reply && !fault.dropReply) {
            if (fault.errorStatus) {
                (*reply)[kReplyStatusAt] = core_->faults.plan().errorStatus;
            }
            (fault.lateReply ? core_->heldReplies : core_->replies).push_back(*reply);
        }
        // Byte 3 carries the opcode. Ending a command group or writing the device info is what
        // saves the memory to the state file.
        const auto opcode = static_cast<Command>(frame[3]);
        if (opcode == Command::EndConfig || opcode == Command::WriteDeviceInfo) {
            core_->saveIfDirty();
        }
        // The present check keeps a report that already unplugged the keyboard through removeAfter
        // from unplugging it twice. Saving first makes sure the memory reaches the file before the
        // keyboard leaves.
        if (core_->firmware.bootModeRequested() && core_->present) {
            // The keyboard leaves for its boot loader.
            core_->saveIfDirty();
            core_->unplugLocked();
        }
        core_->changed.notify_all();
        // The length check above makes this the whole 64-byte report.
        transferred = frame.size();
        return true;
    }

    // The flag is used up by the next read or write on this handle only. A stop with no transfer
    // in progress makes the next call fail once.
    void stop() override {
        std::lock_guard lock(core_->mutex);
        stopRequested_ = true;
        core_->changed.notify_all();
    }

private:
    bool alive() const { return core_->present && core_->generation == generation_; }
    bool takeStop() {
        const bool requested = stopRequested_;
        stopRequested_ = false;
        return requested;
    }

    std::shared_ptr<SimulatedKeyboard::Core> core_;
    Interface which_;
    int generation_;
    bool stopRequested_ = false;  // guarded by the core's mutex
};

class SimHotplugEvents : public HotplugEvents {
public:
    // seen_ starts at the current count, so changes from before watchHotplug are not reported.
    explicit SimHotplugEvents(std::shared_ptr<SimulatedKeyboard::Core> core)
        : core_(std::move(core)), seen_(core_->plugChanges) {}

    Wake wait(std::stop_token stop) override {
        std::unique_lock lock(core_->mutex);
        // The condition_variable_any overload with a stop_token returns false when a stop comes
        // first. Several plug changes between two waits make one Changed.
        if (!core_->plugChanged.wait(lock, stop, [this] { return core_->plugChanges != seen_; })) {
            return Wake::Stopped;
        }
        seen_ = core_->plugChanges;
        return Wake::Changed;
    }

private:
    std::shared_ptr<SimulatedKeyboard::Core> core_;
    unsigned long long seen_;  // guarded by the core's mutex after construction
};

}  // namespace

// When the load gives neither memory nor an error, the file is kept, and the first save writes it.
SimulatedKeyboard::SimulatedKeyboard(SimOptions options) : core_(std::make_shared<Core>(options)) {
    if (options.stateFile) {
        LoadedState loaded = loadStateFile(*options.stateFile, options.model);
        if (loaded.memory) {
            core_->firmware.memory() = std::move(*loaded.memory);
            core_->stateStamp = stampOf(*options.stateFile);
        } else if (!loaded.error.empty()) {
            // A file this keyboard cannot take is never written over: it may hold another
            // keyboard's memories.
            core_->stateError = loaded.error + "; it is left as it is and nothing is saved";
            core_->stateFile.reset();
        }
    }
    // A plan in the options wins over the environment. A plan in the environment that does not
    // parse leaves no plan and replaces any state file message in stateError.
    if (options.faultPlan) {
        core_->faults.set(*options.faultPlan);
    } else if (const char* text = std::getenv(kFaultPlanVariable); text != nullptr) {
        std::string error;
        if (const std::optional<FaultPlan> plan = parseFaultPlan(text, error)) {
            core_->faults.set(*plan);
        } else {
            core_->stateError = std::string(kFaultPlanVariable) + ": " + error;
        }
    }
}

// The save comes first; the unplug then wakes waiting reads and hotplug watchers. The Core lives
// on for as long as any connection holds it.
SimulatedKeyboard::~SimulatedKeyboard() {
    std::lock_guard lock(core_->mutex);
    core_->saveIfDirty();
    core_->unplugLocked();
}

// The foreign mouse is listed even while the keyboard is unplugged, and the call always succeeds.
bool SimulatedKeyboard::listPaths(std::vector<std::string>& paths) {
    std::lock_guard lock(core_->mutex);
    paths.clear();
    if (core_->present) {
        paths.push_back(core_->pathOf(Interface::Keyboard));
        paths.push_back(core_->pathOf(Interface::Events));
        paths.push_back(core_->pathOf(Interface::Config));
    }
    paths.push_back(core_->pathOf(Interface::ForeignMouse));
    return true;
}

std::unique_ptr<HidConnection> SimulatedKeyboard::open(const std::string& path,
                                                       const HidOpenOptions& /*options*/) {
    std::lock_guard lock(core_->mutex);
    if (path == core_->pathOf(Interface::ForeignMouse)) {
        // The foreign mouse opens whether or not the keyboard is present.
        return std::make_unique<SimConnection>(core_, Interface::ForeignMouse, -1);
    }
    if (!core_->present) {
        return nullptr;
    }
    for (Interface which : {Interface::Keyboard, Interface::Events, Interface::Config}) {
        if (path == core_->pathOf(which)) {
            // Remembered per path for probe: only a handle from the current generation counts as
            // current.
            core_->openedGeneration[path] = core_->generation;
            return std::make_unique<SimConnection>(core_, which, core_->generation);
        }
    }
    return nullptr;
}

// A listed path that was never opened probes true. For example, if config is opened at generation
// 1 and plug() follows at the same path, the probe is false until the path is opened again. The
// foreign mouse never probes true.
bool SimulatedKeyboard::probe(const std::string& path) {
    std::lock_guard lock(core_->mutex);
    const bool listed = path == core_->pathOf(Interface::Config) ||
                        path == core_->pathOf(Interface::Events) ||
                        path == core_->pathOf(Interface::Keyboard);
    if (!core_->present || !listed) {
        return false;
    }
    const auto opened = core_->openedGeneration.find(path);
    return opened == core_->openedGeneration.end() || opened->second == core_->generation;
}

std::unique_ptr<HotplugEvents> SimulatedKeyboard::watchHotplug() {
    std::lock_guard lock(core_->mutex);
    return std::make_unique<SimHotplugEvents>(core_);
}

std::string SimulatedKeyboard::keyboardPath() const {
    std::lock_guard lock(core_->mutex);
    return core_->pathOf(Interface::Keyboard);
}

std::string SimulatedKeyboard::eventPath() const {
    std::lock_guard lock(core_->mutex);
    return core_->pathOf(Interface::Events);
}

std::string SimulatedKeyboard::configPath() const {
    std::lock_guard lock(core_->mutex);
    return core_->pathOf(Interface::Config);
}

void SimulatedKeyboard::setFaultPlan(const FaultPlan& plan) {
    std::lock_guard lock(core_->mutex);
    core_->faults.set(plan);
    // A read that waits now meets the plan at once (failEventReads).
    core_->changed.notify_all();
}

FaultPlan SimulatedKeyboard::faultPlan() const {
    std::lock_guard lock(core_->mutex);
    return core_->faults.plan();
}

// Resetting lastFrame restarts the frame count with a new epoch at the next write; 0 turns the
// timing off. Writes that are already sleeping keep the frame end they claimed.
void SimulatedKeyboard::setReportLatency(std::chrono::microseconds latency) {
    std::lock_guard lock(core_->mutex);
    core_->latency = latency;
    core_->lastFrame = -1;
}

void SimulatedKeyboard::unplug() {
    std::lock_guard lock(core_->mutex);
    core_->unplugLocked();
}

void SimulatedKeyboard::plug(bool atNewPath) {
    std::lock_guard lock(core_->mutex);
    core_->plugLocked(atNewPath);
}

bool SimulatedKeyboard::pluggedIn() const {
    std::lock_guard lock(core_->mutex);
    return core_->present;
}

// Dropped while unplugged. Code 0x0401 gives {3, 0x01, 0x04} and then the release {3, 0, 0}.
void SimulatedKeyboard::sendEvent(std::uint16_t code) {
    std::lock_guard lock(core_->mutex);
    if (!core_->present) {
        return;
    }
    core_->events.push_back({kEventReportId, static_cast<std::uint8_t>(code & 0xFF),
                             static_cast<std::uint8_t>(code >> 8)});
    core_->events.push_back({kEventReportId, 0, 0});
    core_->changed.notify_all();
}

// Out-of-range values are clamped: 5 selects 3, and a negative value selects 0 and reports a
// profile change. The lock is released first, because sendEvent takes the same mutex.
void SimulatedKeyboard::pressProfileShortcut(int profile) {
    {
        std::lock_guard lock(core_->mutex);
        core_->reloadIfChanged();
        core_->firmware.selectProfile(std::clamp(profile, 0, 3));
        core_->saveIfDirty();
    }
    sendEvent(profile >= 3 ? kEventNoProfile : kEventProfileChanged);
}

void SimulatedKeyboard::pressBrightnessShortcut(int delta) {
    {
        std::lock_guard lock(core_->mutex);
        core_->reloadIfChanged();
        core_->firmware.stepBrightness(delta);
        core_->saveIfDirty();
    }
    sendEvent(kEventLightingChanged);
}

// Returned without the core's lock; ReportTrace guards itself.
ReportTrace& SimulatedKeyboard::trace() {
    return core_->trace;
}

// Reloads first, so the copy returned includes a save by another program.
FirmwareMemory SimulatedKeyboard::memory() const {
    std::lock_guard lock(core_->mutex);
    core_->reloadIfChanged();
    return core_->firmware.memory();
}

// Writes straight into the firmware's memory; nothing is saved to the state file here.
void SimulatedKeyboard::setMemory(const FirmwareMemory& memory) {
    std::lock_guard lock(core_->mutex);
    core_->firmware.memory() = memory;
}

bool SimulatedKeyboard::inBootMode() const {
    std::lock_guard lock(core_->mutex);
    return core_->firmware.bootModeRequested();
}

// Plugs in at new paths with a new generation, so every handle from before the update is stale;
// the memory stays as it was.
void SimulatedKeyboard::restartAfterUpdate() {
    std::lock_guard lock(core_->mutex);
    if (!core_->firmware.bootModeRequested()) {
        return;
    }
    core_->firmware.leaveBootMode();
    core_->plugLocked(true);
}

bool SimulatedKeyboard::inConfigGroup() const {
    std::lock_guard lock(core_->mutex);
    return core_->firmware.inConfigGroup();
}

std::string SimulatedKeyboard::stateError() const {
    std::lock_guard lock(core_->mutex);
    return core_->stateError;
}

int SimulatedKeyboard::waitingReads() const {
    std::lock_guard lock(core_->mutex);
    return core_->waitingReads;
}

// readsChanged is notified only when a read starts to wait, so the wait returns as soon as count
// is reached, even if the number falls again afterwards.
bool SimulatedKeyboard::waitForWaitingReads(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(core_->mutex);
    return core_->readsChanged.wait_for(lock, timeout,
                                        [&] { return core_->waitingReads >= count; });
}

const KeyboardModel& SimulatedKeyboard::model() const {
    return core_->firmware.model();
}

}  // namespace quillmar::sim
