// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The image button: which surface and text colour each state shows, frames, text styles.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include "qt/kit/png_button.h"

namespace quillmar {
namespace {

using Look = CPngButton::Look;

// A 20×20 button on a parent that is never shown, given one sheet per state and a different text
// colour per state. The tests find the winning state by comparing sheet addresses and colour
// values, never pixels.
class PngButtonState : public ::testing::Test {
protected:
    void SetUp() override {
        // Each pixmap is 10×10 with unset contents. Only its address matters, as an identity for
        // currentSurface.
        for (auto* sheet :
             {&normal_, &hover_, &pressed_, &disabled_, &checked_, &first_, &second_}) {
            *sheet = QPixmap(10, 10);
        }
        button_ = new CPngButton(&parent_);
        button_->setGeometry(5, 5, 20, 20);
        // The two 5s are the sheet offset, the value that sheetOffset later reports.
        button_->setSheets(5, 5, &normal_, &hover_, &pressed_, &disabled_, &checked_, true);
        // Text colours 1 to 5 are, in order, the normal, hover, pressed, disabled and checked
        // colours that the colours map below expects.
        button_->setTextStyle(true, 10, QStringLiteral("Arial"), 0x000001, 0x000002, 0x000003,
                              0x000004, 0x000005, 37);
    }
    // The enter event is sent straight to the button, with no real mouse and no shown window, so
    // only the button's own handling sets the hover.
    void hover() {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(7, 7));
        QApplication::sendEvent(button_, &enter);
    }
    QWidget parent_;
    CPngButton* button_ = nullptr;
    QPixmap normal_, hover_, pressed_, disabled_, checked_, first_, second_;
};

// Each row: what is set, and which look and text colour wins.
struct StateCase {
    bool disabled;
    bool twoImage;
    bool selector;
    bool pressed;
    bool hovered;
    bool checked;
    Look look;
};

// Reuses the PngButtonState fixture and adds one StateCase row as the parameter.
class PngButtonPrecedence : public PngButtonState,
                            public ::testing::WithParamInterface<StateCase> {};

TEST_P(PngButtonPrecedence, FirstMatchWins) {
    const StateCase& c = GetParam();
    if (c.hovered) {
        hover();
    }
    // The two-image surfaces are first_ and second_. Per the table, selector picks Second and no
    // selector picks First.
    button_->setTwoImageMode(&first_, &second_, c.twoImage, c.selector, false);
    if (c.hovered) {
        hover();  // setting the mode clears the hover
    }
    // Checked, down and enabled are set last. The look therefore depends only on the row's flags,
    // not on the order in which they were set.
    button_->setChecked(c.checked, false);
    button_->setDown(c.pressed);
    button_->setEnabled(!c.disabled);
    EXPECT_EQ(button_->currentLook(), c.look);
    const std::map<Look, const QPixmap*> surfaces{
        {Look::Normal, &normal_},     {Look::Hover, &hover_},     {Look::Pressed, &pressed_},
        {Look::Disabled, &disabled_}, {Look::Checked, &checked_}, {Look::First, &first_},
        {Look::Second, &second_}};
    EXPECT_EQ(button_->currentSurface(), surfaces.at(c.look));
    // First and Second reuse the normal colour 1: two-image mode changes the surface but not the
    // text.
    const std::map<Look, ColorRef> colours{
        {Look::Normal, 1},  {Look::Hover, 2}, {Look::Pressed, 3}, {Look::Disabled, 4},
        {Look::Checked, 5}, {Look::First, 1}, {Look::Second, 1}};
    EXPECT_EQ(button_->currentTextColour(), colours.at(c.look));
}

// Reading down, each row turns off the state that won the row above: disabled beats everything;
// then two-image mode, with Second when selector is set and First otherwise; then pressed, hover
// and checked; Normal only when none of these is set.
INSTANTIATE_TEST_SUITE_P(
    Table, PngButtonPrecedence,
    ::testing::Values(StateCase{true, true, true, true, true, true, Look::Disabled},
                      StateCase{false, true, true, true, true, true, Look::Second},
                      StateCase{false, true, false, true, true, true, Look::First},
                      StateCase{false, false, false, true, true, true, Look::Pressed},
                      StateCase{false, false, false, false, true, true, Look::Hover},
                      StateCase{false, false, false, false, false, true, Look::Checked},
                      StateCase{false, false, false, false, false, false, Look::Normal}));

TEST_F(PngButtonState, LeavingEndsTheHover) {
    hover();
    EXPECT_EQ(button_->currentLook(), Look::Hover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button_, &leave);
    EXPECT_EQ(button_->currentLook(), Look::Normal);
}

TEST_F(PngButtonState, SettingSheetsClearsHoverAndPressed) {
    hover();
    button_->setDown(true);
    // Even while hovered and held down, the button drops back to Normal, and the new offset (7, 8)
    // is stored.
    button_->setSheets(7, 8, &normal_, &hover_, &pressed_, &disabled_, &checked_, false);
    EXPECT_EQ(button_->currentLook(), Look::Normal);
    EXPECT_EQ(button_->sheetOffset(), QPoint(7, 8));
}

TEST_F(PngButtonState, PaintShowsTheSheetBlockUnderTheButton) {
    QPixmap sheet(100, 100);
    sheet.fill(Qt::black);
    {
        QPainter painter(&sheet);
        // The block starts at (4, 4), one pixel up and to the left of the button's (5, 5). It is
        // as large as the button, so the rendered corners (0, 0) and (19, 19) both land in it.
        painter.fillRect(QRect(4, 4, 20, 20), QColor(200, 100, 50));  // the block at (x-1, y-1)
    }
    button_->setTextStyle(false, 8, QString(), 0, 0, 0, 0, 0, 37);
    button_->setSheets(5, 5, &sheet, &sheet, &sheet, &sheet, &sheet, false);
    const QImage image = button_->renderImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 100, 50));
    EXPECT_EQ(image.pixelColor(19, 19), QColor(200, 100, 50));
}

TEST_F(PngButtonState, FrameModeDrawsOnlyATwoPixelFrame) {
    QPixmap sheet(100, 100);
    sheet.fill(QColor(10, 10, 10));
    button_->setTextStyle(false, 8, QString(), 0, 0, 0, 0, 0, 37);
    button_->setSheets(5, 5, &sheet, &sheet, &sheet, &sheet, &sheet, false);
    // Columns 0 and 1 at mid-height must show the frame colour. The centre pixel (10, 10) must be
    // fully transparent, so the dark sheet shows nowhere there.
    button_->setFrame(0x0000FF, 50, true);  // red
    const QImage image = button_->renderImage();
    EXPECT_EQ(image.pixelColor(0, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);  // no picture inside the frame
}

TEST_F(PngButtonState, ColourRefHasRedInTheLowByte) {
    // In 0x0082FF, the low byte FF is red, the middle byte 82 is green and the high byte 00 is
    // blue.
    EXPECT_EQ(colorFromRef(0x0082FF), QColor(0xFF, 0x82, 0x00));
    EXPECT_EQ(colorFromRef(0xFF6400), QColor(0x00, 0x64, 0xFF));
}

// A quick double click reaches Qt as press, release, double-click, release. The double-click event
// must count as a second press, which gives two clicked signals.
TEST_F(PngButtonState, DoubleClickActsAsAnotherClick) {
    QSignalSpy clicks(button_, &QAbstractButton::clicked);
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, button_->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button_->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, button_->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button_, &press);
    QApplication::sendEvent(button_, &release);
    QApplication::sendEvent(button_, &doubleClick);
    QApplication::sendEvent(button_, &release);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(PngButtonState, AnExposedLitStateIsTheCheckedStateAndAClickNeverChangesIt) {
    const auto checkedForScreenReader = [this] {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button_);
        return access != nullptr && access->state().checkable && access->state().checked;
    };
    // The key is lit, but the accessibility state reports it as checked only after
    // exposeCheckedState(true).
    button_->setChecked(true, false);
    EXPECT_FALSE(checkedForScreenReader());  // a key's lit state is not a selection

    button_->exposeCheckedState(true);
    EXPECT_TRUE(checkedForScreenReader());
    // A click leaves checkedState as it was, whether the key is lit here or unlit below.
    button_->click();
    EXPECT_TRUE(button_->checkedState());
    EXPECT_TRUE(checkedForScreenReader());
    button_->setChecked(false, false);
    EXPECT_FALSE(checkedForScreenReader());
    button_->click();
    EXPECT_FALSE(button_->checkedState());
    EXPECT_FALSE(checkedForScreenReader());

    // A screen reader's toggle action is a click: the window, not the toggle, decides the state.
    QSignalSpy clicks(button_, &QAbstractButton::clicked);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button_);
    ASSERT_NE(access, nullptr);
    ASSERT_NE(access->actionInterface(), nullptr);
    const QStringList actions = access->actionInterface()->actionNames();
    ASSERT_FALSE(actions.isEmpty());
    // The first advertised action is triggered. It must emit clicked exactly once and leave the
    // unlit state unchanged.
    access->actionInterface()->doAction(actions.first());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button_->checkedState());
    EXPECT_FALSE(checkedForScreenReader());
}

TEST_F(PngButtonState, EmptyTooltipChangesNothing) {
    button_->setTooltip(QStringLiteral("Help"), true);
    // An empty text keeps the previous tooltip; only dropTooltip clears it.
    button_->setTooltip(QString(), true);
    EXPECT_EQ(button_->tooltipText(), QStringLiteral("Help"));
    button_->dropTooltip();
    EXPECT_TRUE(button_->tooltipText().isEmpty());
}

TEST_F(PngButtonState, PaintCallbackTellsWhetherTheNormalSurfaceWasUsed) {
    std::vector<bool> calls;
    // The callback's bool is true when the Normal surface was painted. After setChecked the look
    // is Checked, so the second call reports false.
    button_->setPaintCallback([&calls](CPngButton&, bool normal) { calls.push_back(normal); });
    button_->renderImage();
    button_->setChecked(true, false);
    button_->renderImage();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_TRUE(calls[0]);
    EXPECT_FALSE(calls[1]);
}

}  // namespace
}  // namespace quillmar
