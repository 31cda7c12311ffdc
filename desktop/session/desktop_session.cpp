// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/session/desktop_session.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "desktop/session/ui_trace.h"

namespace quillmar {

// The window thread as the session's threads reach it: everything queued after shutDown() began
// is dropped, and a wait gives up then too.
class DesktopSession::Link : public UiThread {
public:
    explicit Link(UiThread& ui) : ui_(ui), closed_(std::make_shared<std::atomic<bool>>(false)) {}

    void close() { closed_->store(true); }
    bool closed() const { return closed_->load(); }

    void post(std::function<void()> work) override {
        if (closed()) {
            return;
        }
        ui_.post([closed = closed_, work = std::move(work)] {
            if (!closed->load()) {
                work();
            }
        });
    }
    bool runAndWait(std::function<void()> work, std::stop_token stop) override {
        if (closed()) {
            return false;
        }
        return ui_.runAndWait(
            [closed = closed_, work = std::move(work)] {
                if (!closed->load()) {
                    work();
                }
            },
            stop);
    }

private:
    UiThread& ui_;
    std::shared_ptr<std::atomic<bool>> closed_;
};

// The device threads' events, carried to the window thread for every view. A connect and a
// removal wait until the views have taken them (their handlers only queue jobs or hide).
class DesktopSession::Listener : public KeyboardEvents {
public:
    explicit Listener(DesktopSession& session) : session_(session) {}

    bool keyboardAttached(std::stop_token stop) override {
        return session_.link_->runAndWait([this] { each(&SessionEvents::keyboardAttached); }, stop);
    }
    bool keyboardDetached(std::stop_token stop) override {
        return session_.link_->runAndWait([this] { each(&SessionEvents::keyboardDetached); }, stop);
    }
    void openRequested() override { session_.tell(&SessionEvents::openRequested); }
    void profileChanged() override { session_.tell(&SessionEvents::profileChanged); }
    void lightingChanged() override { session_.tell(&SessionEvents::lightingChanged); }
    void noEditableProfile() override { session_.tell(&SessionEvents::noEditableProfile); }
    void activeProfileRead(int profile) override {
        session_.tell(&SessionEvents::activeProfileRead, profile);
    }
    void trayIconChanged(int iconId) override {
        session_.tell(&SessionEvents::trayIconChanged, iconId);
    }

private:
    void each(void (SessionEvents::*event)()) {
        const std::vector<SessionEvents*> views = session_.views_;
        for (SessionEvents* view : views) {
            (view->*event)();
        }
    }

    DesktopSession& session_;
};

namespace {

// The keyboard lock of the device threads and the keyboard worker. Its waits are in the trace; a
// lock file that can't be used is said once, and the keyboard is then used without it.
std::unique_ptr<KeyboardLock> makeKeyboardLock(const std::filesystem::path& file) {
    auto lock = std::make_unique<KeyboardLock>(file);
    lock->setWaitNotice([] { uiTrace("keyboard lock: waiting for another program"); });
    lock->setProblemHandler([](const std::string& problem) {
        std::fprintf(stderr,
                     "quillmar: %s; the keyboard is used without it, so quillmar-cli may "
                     "interleave its commands with this program's\n",
                     problem.c_str());
    });
    return lock;
}

}  // namespace

DesktopSession::DesktopSession(AppState& app, UiThread& ui, DesktopSessionSetup setup)
    : app_(app),
      setup_(std::move(setup)),
      link_(std::make_unique<Link>(ui)),
      listener_(std::make_unique<Listener>(*this)),
      jobPrompter_([this](const std::string& text) {
          tell<const std::string&>(&SessionEvents::messagePosted, text);
      }),
      worker_(*link_) {
    app_.activeProfile = -1;
    if (setup_.backend != nullptr) {
        if (!setup_.keyboardLockFile.empty()) {
            keyboardLock_ = makeKeyboardLock(setup_.keyboardLockFile);
        }
        watch_ = std::make_unique<DeviceWatch>(*setup_.backend, app_, *listener_, setup_.timings);
        watch_->setKeyboardLock(keyboardLock_.get());
        ownKeyboard_ = std::make_unique<WatchedKeyboard>(*watch_, app_);
        keyboard_ = ownKeyboard_.get();
    } else {
        keyboard_ = setup_.keyboard;
    }
    if (keyboard_ == nullptr) {
        return;
    }
    // The store works inside keyboard-worker jobs: its messages are posted to the views.
    store_ = std::make_unique<ProfileStore>(settings_, workingCopy_, keyboard_->access(),
                                            jobPrompter_, setup_.programFolder);
    worker_.setKeyboardLock(keyboardLock_.get());
}

DesktopSession::~DesktopSession() {
    shutDown();
}

KeyboardEvents& DesktopSession::deviceEvents() {
    return *listener_;
}

void DesktopSession::addView(SessionEvents& view) {
    if (std::find(views_.begin(), views_.end(), &view) == views_.end()) {
        views_.push_back(&view);
    }
}

void DesktopSession::removeView(SessionEvents& view) {
    views_.erase(std::remove(views_.begin(), views_.end(), &view), views_.end());
}

void DesktopSession::start() {
    if (started_ || shutDown_) {
        return;
    }
    started_ = true;
    worker_.start();
    if (watch_) {
        watch_->start();
    }
}

void DesktopSession::shutDown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    link_->close();
    // The worker's queue is dropped and its running job asked to stop; the watch's stop ends the
    // transfer that job may wait in (a running command group first gets its EndConfig while the
    // keyboard answers); then the worker joins.
    worker_.requestStop();
    if (watch_) {
        watch_->stop();
    }
    worker_.join();
    // Under their locks: the settings image (side texts, macros, image), the working copy.
    {
        std::lock_guard imageLock(settings_.mutex());
        settings_.freeSideTexts();
        settings_.freeMacroBlocks();
        settings_.freeImage();
    }
    {
        std::lock_guard copyLock(workingCopy_.mutex);
        workingCopy_.textArea.clear();
        workingCopy_.macros.clear();
        workingCopy_.image.fill(0);
    }
    views_.clear();
}

void DesktopSession::tell(void (SessionEvents::*event)()) {
    link_->post([this, event] {
        const std::vector<SessionEvents*> views = views_;  // a view may come or go meanwhile
        for (SessionEvents* view : views) {
            (view->*event)();
        }
    });
}

template <class Arg>
void DesktopSession::tell(void (SessionEvents::*event)(Arg), Arg value) {
    link_->post([this, event, copy = std::decay_t<Arg>(value)] {
        const std::vector<SessionEvents*> views = views_;
        for (SessionEvents* view : views) {
            (view->*event)(copy);
        }
    });
}

}  // namespace quillmar
