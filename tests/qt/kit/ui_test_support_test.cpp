// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window tests' own tools: the typed control finder and the event watch.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "qt/kit/base_dialog.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::ControlNotFound;

// kIdNowhere is never registered, so looking it up must fail.
constexpr int kIdGreeting = 1010;
constexpr int kIdNowhere = 1011;

// Returns the ControlNotFound message, or "no failure" when the lookup returns normally. Any other
// exception passes through.
std::string problemOf(const std::function<void()>& lookup) {
    try {
        lookup();
    } catch (const ControlNotFound& e) {
        return e.what();
    }
    return "no failure";
}

TEST(FindControl, GivesTheControlOfTheIdAsItsType) {
    CBaseDialog dialog(131, nullptr, "none.ini", ".");
    auto* label = new QLabel(&dialog);
    dialog.registerControl(kIdGreeting, label);
    EXPECT_EQ(FIND_CONTROL(QLabel, dialog, kIdGreeting), label);
    // Asking for a base class of the registered widget also returns it.
    EXPECT_EQ(FIND_CONTROL(QWidget, dialog, kIdGreeting), label);
}

// The message gives the id's constant name and number. For a type mismatch it also gives the
// actual and the requested class.
TEST(FindControl, AWrongIdOrTypeFailsNamingTheId) {
    CBaseDialog dialog(131, nullptr, "none.ini", ".");
    dialog.registerControl(kIdGreeting, new QLabel(&dialog));
    EXPECT_EQ(problemOf([&] { FIND_CONTROL(QLabel, dialog, kIdNowhere); }),
              "the dialog has no control kIdNowhere (id 1011)");
    EXPECT_EQ(problemOf([&] { FIND_CONTROL(QPushButton, dialog, kIdGreeting); }),
              "the control kIdGreeting (id 1010) is a QLabel, not a QPushButton");
}

TEST(EventWatch, SeesTheEventBeforeTheObjectHandlesIt) {
    QLabel label;
    int seen = 0;
    bool handledBefore = true;
    // The callback reads the label text while the queued MetaCall is delivered. The text is still
    // unchanged there, which proves the watch runs before the label handles the event; seen == 1
    // shows it runs once.
    const testing::EventWatch watch(label, QEvent::MetaCall, [&] {
        ++seen;
        handledBefore = label.text() == QStringLiteral("changed");
    });
    QMetaObject::invokeMethod(
        &label, [&] { label.setText(QStringLiteral("changed")); }, Qt::QueuedConnection);
    EXPECT_TRUE(testing::waitUntil([&] { return label.text() == QStringLiteral("changed"); }));
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(handledBefore);
}

}  // namespace
}  // namespace quillmar
