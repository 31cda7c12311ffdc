// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CTrayIcon: the program's icon in the notification area, with its tooltip and its menu (Open,
// About, Exit, the default item in bold). Mouse actions become commands of the owner window.
// The icon is made whether or not a notification area exists yet: a program started at login
// before the panel docks its icon when the panel appears (Qt watches for it).
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "qt/kit/ui_ids.h"

namespace quillmar {

class CTrayIcon {
public:
    using CommandSink = std::function<void(int command)>;
    using MenuPreparation = std::function<void(QMenu& popup)>;
    // Gives the picture of an icon number (128, 141, 142).
    using IconSource = std::function<QIcon(int iconNumber)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    CTrayIcon(CommandSink owner, IconSource icons);
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Adds the icon, with the menu captions prepared. Always true: without a notification area
    // yet, the icon waits for one (notificationAreaPresent() tells).
    bool Create(const QString& tooltip, int iconNumber, int id = kTrayIconId);
    bool added() const { return added_; }
    static bool notificationAreaPresent();
    // Replaces the picture or the tooltip; nothing when the icon is not added.
    void setIcon(int iconNumber);
    void setTooltip(const QString& text);
    void Remove();
    // 0 means the first item of the popup (Open).
    void setDefaultCommand(int command) { defaultCommand_ = command; }
    void setMenuPreparation(MenuPreparation callback) { prepare_ = std::move(callback); }
    // Runs the menu preparation now (the language changed): hosts that show the menu themselves
    // (StatusNotifierItem) may never ask before showing it.
    void refreshMenu();
    // The time source of the double-click filter (tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    int iconNumber() const { return iconNumber_; }
    QString tooltip() const { return tooltip_; }
    // The popup as it is about to be shown: default item bold, prepared by the callback.
    QMenu& popupMenu();
    // A click on the icon (Trigger: a single click, or a StatusNotifierItem host's activation)
    // or a double click opens with the default command. The clicks of one double click open
    // once: an activation within the double-click interval of the last one is ignored.
    void activated(QSystemTrayIcon::ActivationReason reason);
    // The default command, at once.
    void doubleClicked();
    void commandChosen(int command);
    QSystemTrayIcon* systemIcon() { return icon_.get(); }

private:
    void prepareMenu();
    int defaultCommandOrFirst() const;

    CommandSink owner_;
    IconSource icons_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool added_ = false;
    int iconNumber_ = 0;
    QString tooltip_;
    int defaultCommand_ = 0;
    MenuPreparation prepare_;
    Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> lastActivation_;
};

}  // namespace quillmar
