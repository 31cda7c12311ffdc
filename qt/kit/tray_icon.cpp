// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/tray_icon.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QGuiApplication>

namespace quillmar {
namespace {

struct MenuItem {
    int command;
    const char* caption;  // the built-in captions, replaced by the language texts before showing
};

constexpr MenuItem kPopupItems[] = {
    {kCommandOpen, "打开(&O)"},
    {kCommandAbout, "关于(&A)"},
    {kCommandTrayExit, "退出(&x)"},
};

}  // namespace

CTrayIcon::CTrayIcon(CommandSink owner, IconSource icons)
    : owner_(std::move(owner)), icons_(std::move(icons)), menu_(std::make_unique<QMenu>()) {
    menu_->setObjectName(QStringLiteral("tray_menu_%1").arg(kTrayIconId));
    for (const MenuItem& item : kPopupItems) {
        QAction* action = menu_->addAction(QString::fromUtf8(item.caption));
        action->setData(item.command);
        const int command = item.command;
        QObject::connect(action, &QAction::triggered, menu_.get(),
                         [this, command] { commandChosen(command); });
    }
    QObject::connect(menu_.get(), &QMenu::aboutToShow, menu_.get(), [this] { prepareMenu(); });
}

CTrayIcon::~CTrayIcon() {
    Remove();
}

bool CTrayIcon::Create(const QString& tooltip, int iconNumber, int /*id*/) {
    if (added_) {
        return true;
    }
    // The captions are in the current language before any host can show the menu.
    prepareMenu();
    icon_ = std::make_unique<QSystemTrayIcon>();
    icon_->setObjectName(QStringLiteral("tray_icon_%1").arg(kTrayIconId));
    icon_->setIcon(icons_ ? icons_(iconNumber) : QIcon());
    icon_->setToolTip(tooltip);
    icon_->setContextMenu(menu_.get());
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
    // On X11 Qt docks a shown icon as soon as a notification area appears, so it is shown
    // whether or not one is there yet. Elsewhere (Wayland without a StatusNotifierItem host, the
    // offscreen platform) an icon can only appear in an area that exists now.
    if (QSystemTrayIcon::isSystemTrayAvailable() ||
        QGuiApplication::platformName() == QStringLiteral("xcb")) {
        icon_->show();
    }
    added_ = true;
    iconNumber_ = iconNumber;
    tooltip_ = tooltip;
    return true;
}

bool CTrayIcon::notificationAreaPresent() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CTrayIcon::setIcon(int iconNumber) {
    if (!added_) {
        return;
    }
    iconNumber_ = iconNumber;
    icon_->setIcon(icons_ ? icons_(iconNumber) : QIcon());
}

void CTrayIcon::setTooltip(const QString& text) {
    if (!added_) {
        return;
    }
    tooltip_ = text;
    icon_->setToolTip(text);
}

void CTrayIcon::Remove() {
    if (icon_) {
        icon_->hide();
        icon_->setContextMenu(nullptr);
        icon_.reset();
    }
    added_ = false;
}

int CTrayIcon::defaultCommandOrFirst() const {
    if (defaultCommand_ != 0) {
        return defaultCommand_;
    }
    const auto actions = menu_->actions();
    return actions.isEmpty() ? 0 : actions.first()->data().toInt();
}

void CTrayIcon::prepareMenu() {
    const int boldCommand = defaultCommandOrFirst();
    for (QAction* action : menu_->actions()) {
        QFont font = action->font();
        font.setBold(action->data().toInt() == boldCommand);
        action->setFont(font);
    }
    if (prepare_) {
        prepare_(*menu_);
    }
}

void CTrayIcon::refreshMenu() {
    prepareMenu();
}

QMenu& CTrayIcon::popupMenu() {
    prepareMenu();
    return *menu_;
}

void CTrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) {
        return;  // the context menu and the middle button have their own ways
    }
    const auto now = clock_ ? clock_() : std::chrono::steady_clock::now();
    const std::chrono::milliseconds interval(QApplication::doubleClickInterval());
    // A double click arrives as a click and then a double click: it opens once.
    if (lastActivation_ && now - *lastActivation_ < interval) {
        return;
    }
    lastActivation_ = now;
    doubleClicked();
}

void CTrayIcon::doubleClicked() {
    const int command = defaultCommandOrFirst();
    if (command != 0 && owner_) {
        owner_(command);
    }
}

void CTrayIcon::commandChosen(int command) {
    if (owner_) {
        owner_(command);
    }
}

}  // namespace quillmar
