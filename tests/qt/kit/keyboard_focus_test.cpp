// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The focus ring: shown on the focused control while the keyboard moves the focus (Tab,
// Shift+Tab, arrows), drawn by each skinned control in the skin's accent colour, hidden again by a
// mouse press; widgets drawn by a style sheet get the "keyboardFocus" property instead.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "qt/kit/bitmap_slider.h"
#include "qt/kit/keyboard_focus.h"
#include "qt/kit/picture_button.h"
#include "qt/kit/png_button.h"

namespace quillmar {
namespace {

// ringDrawn and the style-sheet check compare pixels with this colour using ==, so a match must be
// exact; the combo box's style sheet below writes the same three components as #12C034.
const QColor kRing(0x12, 0xC0, 0x34);  // not a colour any of the controls draw by itself

// One parameter of the FocusRing suite: a label for test names and failure output, and a factory
// that builds one control under the given parent. SetUp calls make twice, so it must return a new
// widget each time.
struct ControlCase {
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
};

// gtest calls PrintTo when it reports a failing parameter; printing only the label keeps the
// std::function out of the message.
void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << c.name;
}

// gtest test names allow only letters, digits and underscores, so spaces become underscores:
// "image button" becomes "image_button". No other character is rewritten, so labels may use
// nothing else.
std::string caseName(const ::testing::TestParamInfo<ControlCase>& control) {
    std::string name = control.param.name;
    for (char& c : name) {
        if (c == ' ') {
            c = '_';
        }
    }
    return name;
}

// Each test starts from a window holding two identical controls side by side, with the focus
// placed on the first one by a mouse click.
class FocusRing : public ::testing::TestWithParam<ControlCase> {
protected:
    void SetUp() override {
        // Tracking is installed before the controls exist and before any event is sent, so the
        // tracker also sees the click that places the first focus.
        installKeyboardFocusTracking(*qApp, kRing);
        auto* layout = new QHBoxLayout(&window_);
        first_ = GetParam().make(&window_);
        second_ = GetParam().make(&window_);
        for (QWidget* control : {first_, second_}) {
            // The fixed 40×24 size gives ringDrawn a known picture to probe. StrongFocus lets both
            // Tab and a click move the focus, and the tests mix the two.
            control->setFixedSize(40, 24);
            control->setFocusPolicy(Qt::StrongFocus);
            layout->addWidget(control);
        }
        // Showing and activating the window, then waiting for it, is what lets keyClick and
        // mouseClick move the focus; without it the hasFocus assertions would fail.
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        // A click puts the focus on the first control: no ring.
        QTest::mouseClick(first_, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(first_->hasFocus());
    }

    // The ring's left edge, half way down, in the control's own picture.
    static bool ringDrawn(QWidget* control) {
        // grab() renders the control alone, so the probe reads the control's own painting rather
        // than the screen. For a 24-pixel-high control the probe is at (1, 12).
        const QImage picture = control->grab().toImage();
        return picture.pixelColor(1, picture.height() / 2) == kRing;
    }

    // window_ owns the layout and both controls and deletes them when the fixture ends; first_ and
    // second_ only point at them.
    QWidget window_;
    QWidget* first_ = nullptr;
    QWidget* second_ = nullptr;
};

TEST_P(FocusRing, ShowsWhereTabTakesTheFocusAndHidesOnAMousePress) {
    // showsFocusRing gives the tracker's view, and ringDrawn checks that the painting agrees with
    // it.
    EXPECT_FALSE(showsFocusRing(*first_)) << "focus by the mouse";
    EXPECT_FALSE(ringDrawn(first_));

    // The focus chain moves the focus from first_ to second_, the next control added.
    QTest::keyClick(first_, Qt::Key_Tab);
    ASSERT_TRUE(second_->hasFocus());
    EXPECT_TRUE(showsFocusRing(*second_));
    EXPECT_TRUE(ringDrawn(second_));
    EXPECT_FALSE(ringDrawn(first_)) << "only the focused control";

    // Key_Backtab is how Shift+Tab arrives, so sending it directly tests the backward move without
    // a modifier.
    QTest::keyClick(second_, Qt::Key_Backtab);
    ASSERT_TRUE(first_->hasFocus());
    EXPECT_TRUE(ringDrawn(first_));
    EXPECT_FALSE(ringDrawn(second_));

    // Here the click lands on the other control, so one press both moves the focus and ends
    // keyboard mode.
    QTest::mouseClick(second_, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(second_->hasFocus());
    EXPECT_FALSE(showsFocusRing(*second_));
    EXPECT_FALSE(ringDrawn(second_));
}

// The press lands on the control that already has the focus, so the focus does not change. The
// ring must still disappear, which shows that the press itself, not a focus change, ends keyboard
// mode.
TEST_P(FocusRing, AMousePressHidesTheRingOfTheControlThatKeepsTheFocus) {
    QTest::keyClick(first_, Qt::Key_Tab);
    ASSERT_TRUE(ringDrawn(second_));
    QTest::mousePress(second_, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(second_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(second_->hasFocus());
    EXPECT_FALSE(ringDrawn(second_));
}

// Each FocusRing test runs once per control below, named for example
// Controls/FocusRing.ShowsWhereTabTakesTheFocusAndHidesOnAMousePress/image_button.
INSTANTIATE_TEST_SUITE_P(
    Controls, FocusRing,
    ::testing::Values(
        ControlCase{"image button", [](QWidget* parent) { return new CPngButton(parent); }},
        ControlCase{"key button whose frame the window draws",
                    [](QWidget* parent) {
                        // In this case the window draws the key's frame; the ring is still
                        // expected in the control's own grab.
                        auto* key = new CPngButton(parent);
                        key->setFramePaintedByWindow(true);
                        // 0x0000FF is red, because colour refs keep red in the low byte (see
                        // ColourRefHasRedInTheLowByte).
                        key->setFrame(0x0000FF, 2, true, false);
                        return key;
                    }},
        ControlCase{"picture switch", [](QWidget* parent) { return new CPictureButton(parent); }},
        ControlCase{"slider", [](QWidget* parent) { return new CBitmapSlider(parent); }}),
    caseName);

TEST(FocusNavigationKeys, AreTheKeysThatMoveTheFocus) {
    // Home, End and the page keys count as navigation alongside Tab and the arrows. The << key
    // prints the code of a failing key.
    for (int key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                    Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) {
        EXPECT_TRUE(isFocusNavigationKey(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier))) << key;
    }
    // Keys that activate a control, type into it or call for help are not navigation keys.
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_A, Qt::Key_Escape, Qt::Key_F1}) {
        EXPECT_FALSE(isFocusNavigationKey(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier))) << key;
    }
}

// Widgets drawn by a style sheet follow the property route instead of drawing a ring: the property
// follows the keyboard focus, the sheet's selector draws the border from it, and a press on the
// background clears it.
TEST(KeyboardFocusProperty, MarksTheStyleSheetWidgetTheKeyboardReached) {
    installKeyboardFocusTracking(*qApp, kRing);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* first = new QPushButton(QStringLiteral("first"), &window);
    auto* list = new QComboBox(&window);
    list->addItem(QStringLiteral("Wave"));
    // The selector matches only while the property is true. The border is 2 px wide, so column 0,
    // which is read below, falls inside it.
    list->setStyleSheet(
        QStringLiteral("QComboBox[keyboardFocus=\"true\"] { border: 2px solid #12C034; }"));
    layout->addWidget(first);
    layout->addWidget(list);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // With no position given, mouseClick presses at the centre of the button.
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(first->property(kKeyboardFocusProperty).toBool()) << "reached by the mouse";

    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_TRUE(list->property(kKeyboardFocusProperty).toBool());
    EXPECT_FALSE(first->property(kKeyboardFocusProperty).toBool()) << "the focus has left it";
    EXPECT_TRUE(list->grab().toImage().pixelColor(0, list->height() / 2) == kRing)
        << "the list's own style sheet draws the ring";

    // A press on the window's background moves no focus but ends the keyboard's turn.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(1, 1));
    // The focus stays on list, yet the property is cleared: a press on the background ends
    // keyboard mode.
    EXPECT_TRUE(list->hasFocus());
    EXPECT_FALSE(list->property(kKeyboardFocusProperty).toBool());
}

}  // namespace
}  // namespace quillmar
