// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers of the key-assignment dialog's window tests: key events as the desktop delivers them
// (with the evdev code + 8 as native scan code), message boxes answered while a modal dialog runs,
// and a modal dialog driven from the test.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "keys/evdev_key_map.h"
#include "tests/qt/support/message_box_answerer.h"

namespace quillmar::testing {

// Sends a key event to the widget with the keyboard focus in `window` (the window itself when
// none has it), as the desktop would: Qt's key symbol and the native scan code of the evdev key.
// Returns whether a receiver took it (the event ended accepted).
inline bool sendNativeKey(QWidget& window, QEvent::Type type, int qtKey, std::uint32_t evdev,
                          bool autoRepeat = false,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
    QKeyEvent event(type, qtKey, modifiers, evdev + kNativeScanCodeOffset, 0, 0, QString(),
                    autoRepeat);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// Asks the key-assignment dialog's key box for a key as a keyboard user does: the focus on the
// box, Enter pressed and released.
inline void armKeyCapture(QWidget& dialog) {
    auto* box = dialog.findChild<QWidget*>(QStringLiteral("control_1127"));
    ASSERT_NE(box, nullptr) << "no key box";
    box->setFocus();
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Return, 28);
    sendNativeKey(dialog, QEvent::KeyRelease, Qt::Key_Return, 28);
}

inline void pressNativeKey(QWidget& window, int qtKey, std::uint32_t evdev) {
    sendNativeKey(window, QEvent::KeyPress, qtKey, evdev);
}
inline void releaseNativeKey(QWidget& window, int qtKey, std::uint32_t evdev) {
    sendNativeKey(window, QEvent::KeyRelease, qtKey, evdev);
}

// Runs `open` (which runs a modal dialog and returns when it ends) and, once the dialog's own
// event loop runs, `drive` on it; a dialog that `drive` left open (a failed assertion) is
// cancelled, so the test never hangs. `find` returns the open dialog.
template <class Dialog>
void driveModal(const std::function<Dialog*()>& find, const std::function<void(Dialog&)>& drive,
                const std::function<void()>& open) {
    bool driven = false;
    // A timer of this call only: it can't fire in a later test when `open` showed nothing.
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        driven = true;
        Dialog* dialog = find();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog opened";
            return;
        }
        drive(*dialog);
        if (Dialog* still = find(); still != nullptr && still->isVisible()) {
            still->reject();
        }
    });
    start.start(0);
    open();
    if (!driven) {
        ADD_FAILURE() << "the dialog ended before it could be driven";
    }
}

}  // namespace quillmar::testing
