// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told the marked controls are: page buttons are page tabs (the page
// shown selected, Press opens it), decorations are no buttons, a list is named by its label with
// the choice as value.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QSignalSpy>

#include "qt/kit/accessible_role.h"
#include "qt/kit/png_button.h"

namespace quillmar {
namespace {

// The page starts unchecked with its checked state exposed, so the selected flag has to follow
// setChecked; the same interface pointer is read before and after, so the state is read live
// rather than fixed when the interface was queried.
TEST(AccessibleKind, APageButtonIsAPageTabSelectedWhileItsPageIsShown) {
    QWidget window;
    auto* page = new CPngButton(&window);
    page->setAccessibleName(QStringLiteral("Macro"));
    page->exposeCheckedState(true);
    setAccessibleKind(*page, AccessibleKind::PageTab);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(page);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::PageTab);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Macro"));
    EXPECT_FALSE(access->state().selected);
    page->setChecked(true, false);
    EXPECT_TRUE(access->state().selected);

    // The spy counts clicked signals, so a Press done through the accessibility interface has to
    // reach the button as an ordinary click.
    QSignalSpy clicks(page, &QAbstractButton::clicked);
    ASSERT_NE(access->actionInterface(), nullptr);
    ASSERT_FALSE(access->actionInterface()->actionNames().isEmpty());
    // Press has to be the first action name, the one an assistive tool takes as the button's main
    // action.
    EXPECT_EQ(access->actionInterface()->actionNames().constFirst(),
              QAccessibleActionInterface::pressAction());
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
    // One press has already counted, so an unchanged count after disabling shows the enabled state
    // is checked at the moment of each doAction call.
    page->setEnabled(false);
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1) << "a disabled page cannot be opened";
}

// Decoration and label are disabled, as static skin parts are; the third button gets no kind and
// is the comparison case.
TEST(AccessibleKind, ADisabledDecorationIsAPictureAndALabelIsText) {
    QWidget window;
    auto* panel = new CPngButton(&window);
    panel->setEnabled(false);
    setAccessibleKind(*panel, AccessibleKind::Decoration);
    auto* title = new CPngButton(&window);
    title->setEnabled(false);
    setAccessibleKind(*title, AccessibleKind::Label);
    auto* plain = new CPngButton(&window);

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Graphic);
    // Either no action interface or one with an empty action list passes: all that matters is that
    // nothing can be pressed.
    EXPECT_TRUE(access->actionInterface() == nullptr ||
                access->actionInterface()->actionNames().isEmpty());
    EXPECT_FALSE(access->state().focusable);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::StaticText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain)->role(), QAccessible::Button)
        << "an unmarked button stays a button";
}

TEST(AccessibleKind, ANamedListIsNamedByItsLabelAndTellsTheChoiceAsItsValue) {
    QWidget window;
    auto* effects = new QComboBox(&window);
    effects->addItems({QStringLiteral("Static"), QStringLiteral("Wave")});
    effects->setAccessibleName(QStringLiteral("Effect"));
    setAccessibleKind(*effects, AccessibleKind::NamedList);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(effects);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::ComboBox);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Effect"));
    // The value starts as "Static" because a combo box selects its first item once items are
    // added.
    EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("Static"));
    effects->setCurrentIndex(1);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Effect"));
    EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("Wave"));
    // The description is checked only after the move to index 1, so it has to follow the current
    // choice too.
    EXPECT_EQ(access->text(QAccessible::Description), QStringLiteral("Wave"));
    // Its drop-down list is its child, as a screen reader opening it expects.
    ASSERT_EQ(access->childCount(), 1);
    ASSERT_NE(access->child(0), nullptr);
    // The child has to be the combo's own view, and indexOfChild has to map it back to 0, so
    // navigation agrees in both directions.
    EXPECT_EQ(access->child(0)->object(), static_cast<QObject*>(effects->view()));
    EXPECT_EQ(access->indexOfChild(access->child(0)), 0);
}

}  // namespace
}  // namespace quillmar
