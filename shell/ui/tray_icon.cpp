/*
 * Builds the tray popup once in the constructor and attaches it to a QSystemTrayIcon that Create
 * makes only when the desktop has a system tray. Every menu choice and every double click end in
 * the owner's command callback. The double click and the bold item both come from
 * defaultCommandOrFirst, so with no default set they fall to Open, the first item. Before each
 * showing, prepareMenu sets the bold item and then lets the preparation callback adjust the menu.
 */
#include "shell/ui/tray_icon.h"

#include <QAction>
#include <QFont>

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
        // The command is stored in the action's data so that the bold item and the fallback
        // default can be found from the menu itself.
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
    // A second call while the icon exists returns true and keeps the current picture and tooltip.
    if (added_) {
        return true;
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return false;
    }
    icon_ = std::make_unique<QSystemTrayIcon>();
    icon_->setObjectName(QStringLiteral("tray_icon_%1").arg(kTrayIconId));
    icon_->setIcon(icons_ ? icons_(iconNumber) : QIcon());
    icon_->setToolTip(tooltip);
    icon_->setContextMenu(menu_.get());
    // Only double clicks are turned into commands here; the context menu is shown by
    // QSystemTrayIcon itself.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick) {
                             doubleClicked();
                         }
                     });
    icon_->show();
    added_ = true;
    iconNumber_ = iconNumber;
    tooltip_ = tooltip;
    return true;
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
        // The menu belongs to menu_ and outlives the icon, so it is detached before the icon is
        // destroyed.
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
    // Falls back to the first action's command, or to 0 for an empty menu, which doubleClicked
    // treats as nothing to do.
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

QMenu& CTrayIcon::popupMenu() {
    // Applies the same preparation as aboutToShow, for callers that show or inspect the menu
    // themselves.
    prepareMenu();
    return *menu_;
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
