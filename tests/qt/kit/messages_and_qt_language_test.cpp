// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One box per message (a message raised again while its box is open raises that box), and Qt's
// own texts in the chosen language (Qt's Chinese catalogue installed and removed again).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qt/kit/dialog_prompter.h"
#include "qt/kit/qt_prompter.h"
#include "qt/kit/qt_translations.h"
#include "qt/kit/single_message.h"

namespace quillmar {
namespace {

int visibleBoxes(const QString& text) {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible() && box->text() == text) {
            ++count;
        }
    }
    return count;
}

void closeAllBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr) {
            box->close();
        }
    }
    QApplication::processEvents();
}

TEST(OneMessage, AMessageRaisedAgainWhileOpenRaisesItsBox) {
    const QString text = QStringLiteral("No keyboard found.");
    QMessageBox* first = showMessageLater(text);
    QMessageBox* second = showMessageLater(text);
    EXPECT_EQ(first, second);
    EXPECT_EQ(visibleBoxes(text), 1);
    EXPECT_EQ(openMessageBox(text), first);
    // Another text: a box of its own.
    QMessageBox* other = showMessageLater(QStringLiteral("Another cause."));
    EXPECT_NE(other, first);
    EXPECT_EQ(visibleBoxes(QStringLiteral("Another cause.")), 1);
    // Closed, the message shows a box again.
    closeAllBoxes();
    EXPECT_EQ(openMessageBox(text), nullptr);
    QMessageBox* again = showMessageLater(text);
    EXPECT_EQ(visibleBoxes(text), 1);
    EXPECT_TRUE(again->isVisible());
    closeAllBoxes();
}

TEST(OneMessage, APromptersMessageAskedAgainInsideItsOwnBoxDoesNotStack) {
    QtPrompter prompter;
    const std::string text = "The keyboard did not answer.";
    int seenInside = -1;
    bool secondReturned = false;
    QTimer::singleShot(0, [&] {
        // The first box runs its event loop; the same message comes again (a job's message).
        prompter.inform(text);
        secondReturned = true;
        seenInside = visibleBoxes(QString::fromStdString(text));
        closeAllBoxes();
    });
    prompter.inform(text);
    EXPECT_TRUE(secondReturned);
    EXPECT_EQ(seenInside, 1);
    EXPECT_EQ(visibleBoxes(QString::fromStdString(text)), 0);
}

TEST(OneMessage, TheDialogsPrompterRaisesItsOpenBoxToo) {
    DialogPrompter prompter(nullptr);
    const std::string text = "Backup failed.";
    prompter.inform(text);
    prompter.inform(text);
    EXPECT_EQ(visibleBoxes(QString::fromStdString(text)), 1);
    closeAllBoxes();
    prompter.inform(text);
    EXPECT_EQ(visibleBoxes(QString::fromStdString(text)), 1);
    closeAllBoxes();
}

TEST(QtLanguage, QtsOwnButtonsFollowTheLanguageAndComeBack) {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QMessageBox question(QMessageBox::Question, QString(), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("&No"));

    ASSERT_TRUE(applyQtLanguage(0)) << "Qt's Chinese catalogue (qt6-translations-l10n) is missing";
    QApplication::processEvents();
    // Open ones are relabelled, new ones are made in Chinese.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
    EXPECT_TRUE(question.button(QMessageBox::No)->text().contains(QString::fromUtf8("否")))
        << question.button(QMessageBox::No)->text().toStdString();
    QMessageBox later(QMessageBox::NoIcon, QString(), QStringLiteral("!"), QMessageBox::Ok);
    EXPECT_EQ(later.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
    // Chosen twice: still one catalogue, still Chinese.
    ASSERT_TRUE(applyQtLanguage(0));
    QApplication::processEvents();
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));

    ASSERT_TRUE(applyQtLanguage(1));
    QApplication::processEvents();
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    EXPECT_EQ(later.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

}  // namespace
}  // namespace quillmar
