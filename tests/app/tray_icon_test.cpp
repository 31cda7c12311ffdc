// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tray icon on its own: made whatever the desktop's notification area, a click opens, the
// clicks of one double click open once, and the menu is in the current language from the start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <chrono>
#include <vector>

#include "qt/kit/tray_icon.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class TrayIcon : public ::testing::Test {
protected:
    TrayIcon()
        : tray_([this](int command) { commands_.push_back(command); },
                [](int) { return QIcon(); }) {
        tray_.setClock([this] { return now_; });
    }

    std::vector<int> commands_;
    Clock::time_point now_{};
    CTrayIcon tray_;
};

TEST_F(TrayIcon, IsMadeEvenWithoutANotificationArea) {
    // The offscreen platform has no notification area; the icon exists all the same and takes
    // every later change (a panel that appears later shows it as it is then).
    if (CTrayIcon::notificationAreaPresent()) {
        GTEST_SKIP() << "this platform has a notification area";
    }
    EXPECT_TRUE(tray_.Create(QStringLiteral("Tarnel"), 128));
    EXPECT_TRUE(tray_.added());
    ASSERT_NE(tray_.systemIcon(), nullptr);
    tray_.setIcon(141);
    tray_.setTooltip(QStringLiteral("changed"));
    EXPECT_EQ(tray_.iconNumber(), 141);
    EXPECT_EQ(tray_.systemIcon()->toolTip(), QStringLiteral("changed"));
    tray_.Remove();
    EXPECT_FALSE(tray_.added());
    tray_.setIcon(128);
    EXPECT_EQ(tray_.iconNumber(), 141);  // nothing happens once removed
}

TEST_F(TrayIcon, ASingleClickOpens) {
    ASSERT_TRUE(tray_.Create(QStringLiteral("Tarnel"), 128));
    // What the desktop's own click gives (X11 tray and StatusNotifierItem activation alike).
    emit tray_.systemIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(commands_, std::vector<int>{kCommandOpen});
}

TEST_F(TrayIcon, ClicksOfOneDoubleClickOpenOnce) {
    const auto interval = std::chrono::milliseconds(QApplication::doubleClickInterval());
    struct Step {
        QSystemTrayIcon::ActivationReason reason;
        Clock::duration after;  // since the previous step
        bool opens;
    };
    const std::vector<Step> steps = {
        {QSystemTrayIcon::Trigger, 0ms, true},            // first click
        {QSystemTrayIcon::Trigger, 1ms, false},           // second click of a double click
        {QSystemTrayIcon::DoubleClick, 0ms, false},       // and its double-click report
        {QSystemTrayIcon::Trigger, interval, true},       // a click well after
        {QSystemTrayIcon::DoubleClick, interval, true},   // a host that reports only this
        {QSystemTrayIcon::Context, interval, false},      // the menu opens by itself
        {QSystemTrayIcon::MiddleClick, interval, false},  // nothing
    };
    int expected = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        now_ += steps[i].after;
        tray_.activated(steps[i].reason);
        expected += steps[i].opens ? 1 : 0;
        EXPECT_EQ(static_cast<int>(commands_.size()), expected) << "step " << i;
    }
    for (const int command : commands_) {
        EXPECT_EQ(command, kCommandOpen);
    }
}

TEST_F(TrayIcon, TheDefaultCommandIsWhatAClickSends) {
    tray_.setDefaultCommand(kCommandAbout);
    tray_.activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(commands_, std::vector<int>{kCommandAbout});
}

TEST_F(TrayIcon, MenuCaptionsAreInTheLanguageFromTheMomentTheIconExists) {
    QString language = QStringLiteral("en");
    tray_.setMenuPreparation([&](QMenu& popup) {
        for (QAction* action : popup.actions()) {
            action->setText(language + QString::number(action->data().toInt()));
        }
    });
    ASSERT_TRUE(tray_.Create(QStringLiteral("Tarnel"), 128));
    // The menu as a StatusNotifierItem host would read it, without asking first.
    QMenu* menu = tray_.systemIcon()->contextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("en32771"));
    EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("en32774"));
    EXPECT_TRUE(menu->actions()[0]->font().bold());
    language = QStringLiteral("zh");
    tray_.refreshMenu();
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("zh32773"));
}

}  // namespace
}  // namespace quillmar
