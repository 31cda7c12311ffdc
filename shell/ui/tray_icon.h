// CTrayIcon: the program's icon in the notification area, with its tooltip and its menu (Open,
// About, Exit, the default item in bold). Mouse actions become commands of the owner window.
// Without a notification area there is no icon, and every icon operation does nothing.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <map>
#include <memory>

#include "shell/ui/ui_ids.h"

namespace quillmar {

class CTrayIcon {
public:
    using CommandSink = std::function<void(int command)>;
    using MenuPreparation = std::function<void(QMenu& popup)>;
    // Gives the picture of an icon number (128, 141, 142).
    using IconSource = std::function<QIcon(int iconNumber)>;

    CTrayIcon(CommandSink owner, IconSource icons);
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Adds the icon; false (nothing added) when the desktop has no notification area.
    bool Create(const QString& tooltip, int iconNumber, int id = kTrayIconId);
    bool added() const { return added_; }
    // Replaces the picture or the tooltip; nothing when the icon is not added.
    void setIcon(int iconNumber);
    void setTooltip(const QString& text);
    void Remove();
    // 0 means the first item of the popup (Open).
    void setDefaultCommand(int command) { defaultCommand_ = command; }
    void setMenuPreparation(MenuPreparation callback) { prepare_ = std::move(callback); }

    int iconNumber() const { return iconNumber_; }
    QString tooltip() const { return tooltip_; }
    // The popup as it is about to be shown: default item bold, prepared by the callback.
    QMenu& popupMenu();
    // The commands of the mouse actions (also reached through the desktop's own events).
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
};

}  // namespace quillmar
