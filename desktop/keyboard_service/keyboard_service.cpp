// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/keyboard_service/keyboard_service.h"

#include <memory>

#include "desktop/keyboard_service/collected_messages.h"
#include "desktop/session/keyboard_jobs.h"
#include "keys/key_lookup.h"
#include "lighting/lighting_readout.h"
#include "lighting/parameter_writes.h"
#include "store/profile_file_verdict.h"

namespace quillmar {
namespace {

// Jobs of the service carry this prefix: their own reads keep the properties current, so their
// ends do not ask for another read.
constexpr std::string_view kJobPrefix = "service ";

// For example, "backup" becomes "service backup", which the constructor's job listener then skips.
std::string jobName(std::string_view what) {
    return std::string(kJobPrefix) + std::string(what);
}

// Refused is used where the request or its arguments are not accepted; failed, below, where the
// keyboard did not answer or did not take a write.
ServiceReply refused(std::string message) {
    return ServiceReply::failure(ServiceError::Refused, std::move(message));
}

ServiceReply failed(std::string message) {
    return ServiceReply::failure(ServiceError::Failed, std::move(message));
}

// A relative path would be taken from the running program's folder, not the caller's.
std::optional<ServiceReply> refuseRelative(const std::string& path) {
    // An empty path is refused too, and the path given is quoted back in the message.
    if (path.empty() || !std::filesystem::path(path).is_absolute()) {
        return refused("the path must be absolute, such as /home/user/backup.fwc; got \"" + path +
                       "\"");
    }
    return std::nullopt;
}

// The checks of quillmar-cli's options, with its words.
std::optional<ServiceReply> lightingChanges(const LightingRequest& request,
                                            LightingChanges& changes) {
    // The bus side's own complaint is checked first, so its message wins over any range message.
    if (!request.problem.empty()) {
        return refused(request.problem);
    }
    // A missing value passes, and the bounds are inclusive: only values the caller gave are
    // checked.
    const auto inRange = [](const std::optional<std::int64_t>& value, std::int64_t min,
                            std::int64_t max) {
        return !value || (*value >= min && *value <= max);
    };
    if (!inRange(request.effect, 1, 255)) {
        return refused("effect takes an effect code from 1 to 255");
    }
    if (!inRange(request.brightness, 0, kMaxBrightness)) {
        return refused("brightness takes 0 to 24");
    }
    if (!inRange(request.speed, 0, kMaxSpeed)) {
        return refused("speed takes 0 to 24");
    }
    if (request.direction && *request.direction != kDirectionFirst &&
        *request.direction != kDirectionSecond) {
        return refused("direction takes 0 or 255");
    }
    // colour is unsigned, so only the upper bound needs checking.
    if (request.colour && *request.colour > 0xFFFFFF) {
        return refused("colour takes 0xRRGGBB");
    }
    // Missing stays missing; a given value is narrowed to its low byte only after passing the
    // checks above.
    const auto byte = [](const std::optional<std::int64_t>& value) -> std::optional<std::uint8_t> {
        if (!value) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(*value);
    };
    if (request.effect) {
        changes.effect = static_cast<int>(*request.effect);
    }
    changes.brightness = byte(request.brightness);
    changes.speed = byte(request.speed);
    changes.direction = byte(request.direction);
    if (request.colour) {
        // Each shift is cut to its low byte, so 0x12AB34 gives red 0x12, green 0xAB and blue 0x34.
        changes.colour = RgbColour{static_cast<std::uint8_t>(*request.colour >> 16),
                                   static_cast<std::uint8_t>(*request.colour >> 8),
                                   static_cast<std::uint8_t>(*request.colour)};
    }
    changes.multicolour = request.multicolour;
    // A request with every field missing is refused here, after the checks, so a bad value is
    // reported before "no change given".
    if (!changes.any()) {
        return refused(
            "no change given: use one or more of effect, brightness, speed, direction, colour, "
            "multicolour");
    }
    return std::nullopt;
}

// The collected messages are joined with single spaces; when the job reported nothing, a general
// text stands in.
std::string writeFailureText(const CollectedMessages& messages) {
    const std::string said = messages.text();
    return said.empty() ? std::string("the keyboard did not take it") : said;
}

}  // namespace

KeyboardService::KeyboardService(DesktopSession& session, KeyboardServiceHost& host)
    : session_(session), host_(host) {
    // Fills the edit fields before any change can be announced, so the first announcement compares
    // against the real edit state.
    takeEdits(properties_);
    session_.addView(*this);
    // The job listener is not removed by the destructor; the weak pointer expiring is what keeps
    // it from calling readAgain afterwards.
    std::weak_ptr<bool> alive = alive_;
    session_.worker().addJobListener([this, alive](const std::string& name, int) {
        // rfind at position 0 tests for the prefix: only jobs not started by this service, such as
        // the window's, lead to another read.
        if (!alive.expired() && name.rfind(kJobPrefix, 0) != 0) {
            readAgain();
        }
    });
    editsListener_ = session_.edits().addChangeListener([this] { noteEdits(); });
}

KeyboardService::~KeyboardService() {
    *alive_ = false;
    // alive_ is the only owning pointer, since every copy taken in this file is weak, so resetting
    // it expires each weak pointer held by queued completions and the job listener.
    alive_.reset();
    session_.edits().removeChangeListener(editsListener_);
    session_.removeView(*this);
}

// Both the announced connected flag and the session's keyboard must be present; on failure done is
// answered here, so callers only return.
KeyboardProfiles* KeyboardService::keyboardFor(const Done& done) {
    KeyboardProfiles* keyboard = session_.keyboard();
    if (!properties_.connected || keyboard == nullptr) {
        done(ServiceReply::failure(ServiceError::NoKeyboard,
                                   "no keyboard is connected; plug it in and try again"));
        return nullptr;
    }
    return keyboard;
}

// Returns true after answering done, and the caller must then return without answering again.
bool KeyboardService::refuseWithEdits(const Done& done, std::string_view what) {
    if (!session_.edits().dirty()) {
        return false;
    }
    done(ServiceReply::failure(
        ServiceError::UnappliedEdits,
        "the window holds changes that are not applied yet, and " + std::string(what) +
            " would drop them; apply them (Apply) or switch the profile in the window first"));
    return true;
}

// Work runs on the worker thread and the completion on the window thread; outcome is shared
// between them so the reply and readout can pass from one to the other.
void KeyboardService::submitWrite(std::string name, KeyboardProfiles& keyboard, Write write,
                                  std::function<void()> afterWrite, Done done) {
    struct Outcome {
        std::optional<ServiceReply> reply;
        std::optional<LightingReadout> readout;
    };
    auto outcome = std::make_shared<Outcome>();
    std::weak_ptr<bool> alive = alive_;
    session_.worker().submit(
        jobName(name),
        [&keyboard, write = std::move(write), outcome](std::stop_token) {
            // The write runs first and the read after it, so the readout shows what the keyboard
            // holds after the write, even when the write failed.
            outcome->reply = write(keyboard);
            outcome->readout = readLightingRecords(keyboard.access().commands());
            return 1;
        },
        [this, alive, outcome, afterWrite = std::move(afterWrite), done = std::move(done)](int) {
            if (alive.expired()) {
                return;
            }
            // Copies the properties, folds in the new readout and lets takeProperties announce
            // only the fields that differ.
            ServiceProperties next = properties_;
            takeReadout(outcome->readout, next);
            takeProperties(std::move(next));
            // afterWrite runs after properties_ is updated, so hooks such as the report-rate one
            // see the values just read; done runs last.
            if (afterWrite) {
                afterWrite();
            }
            // A write that returned no reply counts as success.
            done(outcome->reply ? *outcome->reply : ServiceReply::done());
        });
}

void KeyboardService::setActiveProfile(int profile, Done done) {
    if (profile < 0 || profile > 2) {
        return done(refused("the profile is 0, 1 or 2"));
    }
    KeyboardProfiles* keyboard = keyboardFor(done);
    // keyboardFor runs first, so NoKeyboard is answered before UnappliedEdits, and
    // short-circuiting answers done at most once.
    if (keyboard == nullptr || refuseWithEdits(done, "switching the profile")) {
        return;
    }
    submitWrite(
        "profile", *keyboard,
        [profile](KeyboardProfiles& target) -> std::optional<ServiceReply> {
            target.setCurrentProfile(profile);
            // The switch is checked by reading the active profile back; a keyboard that ignored it
            // is reported as failed.
            if (target.access().activeProfile() != profile) {
                return failed("the keyboard did not take profile " + std::to_string(profile));
            }
            return std::nullopt;
        },
        [this] { host_.keyboardChanged(); }, std::move(done));
}

void KeyboardService::setReportRate(int rate, Done done) {
    if (rate < 0 || rate > kMaxReportRate) {
        return done(refused("the report rate is 0, 1, 2 or 3"));
    }
    KeyboardProfiles* keyboard = keyboardFor(done);
    if (keyboard == nullptr) {
        return;
    }
    submitWrite(
        "report rate", *keyboard,
        [rate](KeyboardProfiles& target) -> std::optional<ServiceReply> {
            // The rate of the profile the keyboard uses now, as quillmar-cli writes it.
            const int slot = target.access().currentProfile();
            // A negative slot is what the device-information read gives when the keyboard did not
            // answer.
            if (slot < 0) {
                return failed("the keyboard did not answer when its device information was read");
            }
            // Only slots below kLightingSlotCount have a parameter slot to write into.
            if (slot >= kLightingSlotCount) {
                return failed("the keyboard reports active profile " + std::to_string(slot) +
                              ", which has no parameter slot");
            }
            const std::vector<FieldWrite> writes =
                reportRateWrites(static_cast<std::uint8_t>(rate));
            if (writeFieldGroup(target.access().commands(), slot, writes) != kSuccess) {
                return failed("the keyboard did not take the report rate");
            }
            return std::nullopt;
        },
        // The job's read has the rate the keyboard holds now: the window shows it.
        [this] { host_.reportRateChanged(properties_.activeProfile, properties_.reportRate); },
        std::move(done));
}

void KeyboardService::setLighting(const LightingRequest& request, Done done) {
    LightingChanges changes;
    // Arguments are checked before the keyboard, so a bad request is refused even with no keyboard
    // connected.
    if (auto refusal = lightingChanges(request, changes)) {
        return done(*refusal);
    }
    KeyboardProfiles* keyboard = keyboardFor(done);
    if (keyboard == nullptr) {
        return;
    }
    submitWrite(
        "lighting", *keyboard,
        [changes](KeyboardProfiles& target) -> std::optional<ServiceReply> {
            CommandSet& commands = target.access().commands();
            // The records are read inside the job, so the slot and effect list are the keyboard's
            // current ones rather than the last announced properties.
            const std::optional<LightingReadout> readout = readLightingRecords(commands);
            if (!readout || !readout->recordsRead) {
                return failed("the keyboard did not answer when its lighting records were read");
            }
            const int slot = readout->activeProfile();
            // Checks that depend on the keyboard's state, such as its effect list, refuse rather
            // than fail.
            if (auto refusal = refuseLightingChanges(changes, slot, readout->effects)) {
                return refused(*refusal);
            }
            // The active slot's current record is the base the changes are sent onto; a non-empty
            // result names the part the keyboard did not take.
            LightingRecord record = readout->record(slot);
            if (auto notTaken = sendLightingChanges(commands, slot, changes, record)) {
                return failed("the keyboard did not take the " + *notTaken);
            }
            return std::nullopt;
        },
        [this] { host_.lightingChanged(); }, std::move(done));
}

// The name lookup and colour range are checked before the keyboard, so bad arguments are refused
// without one.
void KeyboardService::setKeyColour(std::string_view key, std::uint32_t rgb, Done done) {
    const std::optional<KeyCode> code = keyCodeOfEnglishName(key);
    if (!code) {
        return done(refused("no key is called \"" + std::string(key) +
                            "\"; use the English key names, such as A, Esc, Space, F5"));
    }
    if (rgb > 0xFFFFFF) {
        return done(refused("the colour takes 0xRRGGBB"));
    }
    if (keyboardFor(done) == nullptr) {
        return;
    }
    const RgbColour colour{static_cast<std::uint8_t>(rgb >> 16),
                           static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
    // No worker job is submitted here: the host does the write and answers through the callback.
    // key is copied into a string because a string_view does not own its text and the callback may
    // run after this call returns.
    host_.setKeyColour(*code, colour,
                       [done = std::move(done),
                        key = std::string(key)](KeyboardServiceHost::KeyColourOutcome outcome) {
                           using Outcome = KeyboardServiceHost::KeyColourOutcome;
                           switch (outcome) {
                               case Outcome::Written:
                                   return done(ServiceReply::done());
                               case Outcome::NotWritten:
                                   return done(failed("the keyboard did not take the key colour"));
                               case Outcome::NoSuchKey:
                                   return done(refused("the key " + key + " has no colour"));
                               case Outcome::NoEditableProfile:
                                   return done(refused(
                                       "the keyboard has no profile selected whose key colours "
                                       "can be edited; choose one with SetActiveProfile"));
                           }
                       });
}

void KeyboardService::backup(const std::string& path, Done done) {
    if (auto refusal = refuseRelative(path)) {
        return done(*refusal);
    }
    if (keyboardFor(done) == nullptr || session_.store() == nullptr) {
        return;
    }
    // A stand-in would save defaults as if they were the user's configuration.
    if (session_.imageIsStandIn()) {
        return done(failed(
            "the keyboard's configuration could not be read, so there is nothing true to save; "
            "call Refresh and try again"));
    }
    ProfileStore& store = *session_.store();
    // The job's return value mirrors written; the completion reads the flag itself, since it is
    // shared with the job.
    auto written = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    session_.worker().submit(
        jobName("backup"),
        [&store, path, written](std::stop_token) {
            *written = store.exportTo(path);
            return *written ? 1 : 0;
        },
        [alive, path, written, done = std::move(done)](int) {
            if (alive.expired()) {
                return;
            }
            done(*written ? ServiceReply::done()
                          : failed(path + " could not be written; check that its folder exists "
                                          "and can be written"));
        });
}

void KeyboardService::restore(const std::string& path, Done done) {
    if (auto refusal = refuseRelative(path)) {
        return done(*refusal);
    }
    KeyboardProfiles* keyboard = keyboardFor(done);
    if (keyboard == nullptr || session_.store() == nullptr ||
        refuseWithEdits(done, "restoring a backup")) {
        return;
    }
    // The import check first, so that a refused file sends nothing and says why.
    if (const ProfileFileVerdict verdict = checkProfileFile(path); !verdict.valid) {
        return done(refused(path + " was refused: " + verdict.reason));
    }
    ProfileStore& store = *session_.store();
    submitWrite(
        "restore", *keyboard,
        [this, path, &store](KeyboardProfiles& target) -> std::optional<ServiceReply> {
            // A fresh collector per job gathers what restoreFromFile would show the user; its
            // questions are answered No, and its text becomes the error message.
            CollectedMessages messages;
            KeyboardWriteResult write;
            switch (restoreFromFile(path, session_.settings(), session_.workingCopy(),
                                    target.access(), store, messages, write)) {
                case RestoreOutcome::Written:
                    return std::nullopt;
                case RestoreOutcome::Refused:
                    return refused(path + " was not restored: " + writeFailureText(messages));
                case RestoreOutcome::NotWritten:
                    return failed("the configuration of " + path +
                                  " was not written to the keyboard completely: " +
                                  writeFailureText(messages));
            }
            // Reached only for an outcome outside the three cases above, which is then answered as
            // success.
            return std::nullopt;
        },
        // What the keyboard holds now is read again, into the window too.
        [this] { host_.keyboardChanged(); }, std::move(done));
}

void KeyboardService::apply(Done done) {
    if (keyboardFor(done) == nullptr) {
        return;
    }
    // The host answers done itself once its apply has run.
    host_.applyEdits(std::move(done));
}

void KeyboardService::undo(Done done) {
    takeHistoryStep(true, std::move(done));
}

void KeyboardService::redo(Done done) {
    takeHistoryStep(false, std::move(done));
}

void KeyboardService::takeHistoryStep(bool undo, Done done) {
    // Refreshes canUndo and canRedo from the current history before checking, so the check does
    // not rest on the last announced values.
    takeProperties(properties_);
    if (!(undo ? properties_.canUndo : properties_.canRedo)) {
        done(ServiceReply::failure(ServiceError::Refused,
                                   undo ? "there is nothing to undo" : "there is nothing to redo"));
        return;
    }
    // A false result from the host means the step was not taken.
    if (!(undo ? host_.undoEdit() : host_.redoEdit())) {
        done(
            ServiceReply::failure(ServiceError::Refused,
                                  "a key-assignment dialog is open in the window; close it first"));
        return;
    }
    done(ServiceReply::done());
}

void KeyboardService::focusedApplicationChanged(const std::string& appId, Done done) {
    // The id must be one line of at most 255 bytes; an empty id is accepted.
    if (appId.size() > 255 || appId.find_first_of("\n\r") != std::string::npos) {
        done(ServiceReply::failure(ServiceError::Refused,
                                   "an app id is one line of at most 255 bytes"));
        return;
    }
    host_.focusedApplicationChanged(appId);
    done(ServiceReply::done());
}

void KeyboardService::refresh(Done done) {
    KeyboardProfiles* keyboard = keyboardFor(done);
    if (keyboard == nullptr || refuseWithEdits(done, "reading the keyboard again")) {
        return;
    }
    // Queued before this job, so the window's read runs first and this job's read, ending the
    // call, runs after it.
    host_.keyboardChanged();  // the window's read is queued first
    submitWrite(
        "refresh", *keyboard,
        [](KeyboardProfiles& target) -> std::optional<ServiceReply> {
            const std::optional<LightingReadout> readout =
                readLightingRecords(target.access().commands());
            if (!readout || !readout->recordsRead) {
                return failed("the keyboard did not answer when it was read");
            }
            return std::nullopt;
        },
        {}, std::move(done));
}

void KeyboardService::readInfo(std::function<void(ServiceReply, const ServiceInfo&)> done) {
    // done is captured by reference, which holds because keyboardFor calls it before returning;
    // NoKeyboard is answered with an empty ServiceInfo.
    KeyboardProfiles* keyboard =
        keyboardFor([&done](ServiceReply reply) { done(std::move(reply), ServiceInfo{}); });
    if (keyboard == nullptr) {
        return;
    }
    struct Outcome {
        std::optional<LightingReadout> readout;
        std::string path;
    };
    auto outcome = std::make_shared<Outcome>();
    std::weak_ptr<bool> alive = alive_;
    session_.worker().submit(
        jobName("info"),
        [keyboard, outcome](std::stop_token) {
            outcome->readout = readLightingRecords(keyboard->access().commands());
            outcome->path = keyboard->access().devicePath();
            return 1;
        },
        [this, alive, outcome, done = std::move(done)](int) {
            if (alive.expired()) {
                return;
            }
            // The properties take the readout before the caller is answered, even when the read
            // failed.
            ServiceProperties next = properties_;
            takeReadout(outcome->readout, next);
            takeProperties(std::move(next));
            const std::optional<LightingReadout>& readout = outcome->readout;
            // No readout at all means the device-information read failed; a readout without
            // records means the lighting read failed.
            if (!readout) {
                return done(
                    failed("the keyboard did not answer when its device information was read"),
                    ServiceInfo{});
            }
            if (!readout->recordsRead) {
                return done(
                    failed("the keyboard did not answer when its lighting records were read"),
                    ServiceInfo{});
            }
            ServiceInfo info;
            info.devicePath = outcome->path;
            info.activeProfile = readout->activeProfile();
            info.macroSpace = readout->macroSpace();
            info.effects = readout->effects;
            // Copies the record of every lighting slot, not only the active one.
            for (int slot = 0; slot < kLightingSlotCount; ++slot) {
                info.records[static_cast<std::size_t>(slot)] = readout->record(slot);
            }
            done(ServiceReply::done(), info);
        });
}

void KeyboardService::readAgain() {
    KeyboardProfiles* keyboard = session_.keyboard();
    // Requests that come while a read is queued are merged into it: since the worker runs jobs in
    // order, the queued read already follows every job submitted before it.
    if (readQueued_ || !properties_.connected || keyboard == nullptr) {
        return;
    }
    readQueued_ = true;
    auto readout = std::make_shared<std::optional<LightingReadout>>();
    std::weak_ptr<bool> alive = alive_;
    session_.worker().submit(
        jobName("read"),
        [keyboard, readout](std::stop_token) {
            *readout = readLightingRecords(keyboard->access().commands());
            return 1;
        },
        [this, alive, readout](int) {
            if (alive.expired()) {
                return;
            }
            // The flag is cleared even when the result is dropped, so the next event can queue a
            // read again.
            readQueued_ = false;
            // A keyboard detached while the read waited keeps its cleared properties instead of
            // taking a stale readout.
            if (!properties_.connected) {
                return;
            }
            ServiceProperties next = properties_;
            takeReadout(*readout, next);
            takeProperties(std::move(next));
        });
}

void KeyboardService::takeEdits(ServiceProperties& properties) const {
    properties.unappliedEdits = session_.edits().dirty();
    // Holds the settings lock so the revision and both history lookups see one consistent state.
    std::lock_guard lock(session_.settings().mutex());
    const std::uint64_t revision = session_.settings().revision();
    properties.canUndo = session_.history().nextUndo(revision).has_value();
    properties.canRedo = session_.history().nextRedo(revision).has_value();
}

void KeyboardService::takeProperties(ServiceProperties next) {
    // The edit fields are refreshed on every path, so any announcement carries current edit state.
    takeEdits(next);
    const std::vector<std::string_view> names = changedProperties(properties_, next);
    // When nothing differs, properties_ is left as it is and no listener is called.
    if (names.empty()) {
        return;
    }
    properties_ = std::move(next);
    // Nothing is announced until setChangeListener has set a listener.
    if (changed_) {
        changed_(properties_, names);
    }
}

// Called on every change of the window's edits; passing the current properties re-derives only the
// edit fields.
void KeyboardService::noteEdits() {
    takeProperties(properties_);
}

void KeyboardService::keyboardAttached() {
    ServiceProperties next = properties_;
    // connected must be set before readAgain, which does nothing while properties_ says
    // disconnected.
    next.connected = true;
    if (KeyboardProfiles* keyboard = session_.keyboard()) {
        next.model = modelText(keyboard->access().modelId());
    }
    takeProperties(std::move(next));
    readAgain();
}

void KeyboardService::keyboardDetached() {
    // Resets every field to its default, and takeProperties announces each one that differed; the
    // edit fields are still filled in.
    takeProperties(ServiceProperties{});
}

// Profile, lighting and editable-profile events all just queue a read of the keyboard.
void KeyboardService::profileChanged() {
    readAgain();
}

void KeyboardService::lightingChanged() {
    readAgain();
}

void KeyboardService::noEditableProfile() {
    readAgain();
}

// The profile the session already read is taken directly, without a job.
void KeyboardService::activeProfileRead(int profile) {
    ServiceProperties next = properties_;
    next.activeProfile = profile;
    takeProperties(std::move(next));
}

}  // namespace quillmar
