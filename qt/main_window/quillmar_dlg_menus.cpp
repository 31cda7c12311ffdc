// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Button Menu 1139 (restore, backup, application profiles, firmware update, about, exit and the
// language), the language choice, and the dialogs the main window opens through its DialogRunner.
#include <QCursor>

#include "config/language.h"
#include "desktop/main_window/language_choice.h"
#include "desktop/main_window/main_window_ids.h"
#include "desktop/session/ui_trace.h"
#include "qt/kit/single_instance.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar {
namespace {

QString menuText(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Builds the menu only on the first call and keeps it in buttonMenu_; every call, including the
// first, then sets the texts and the language checks again, so a language change shows on the next
// popup. undoAction_ and redoAction_ must already exist when the menu is first built.
QMenu& CQuillmarDlg::buttonMenu() {
    if (!buttonMenu_) {
        buttonMenu_ = std::make_unique<QMenu>();
        buttonMenu_->setObjectName(QStringLiteral("menu_144"));
        // Each command action starts with no text and stores its command id in its data, so that
        // prepare below can find its text by that id and a trigger reaches onCommand with the same
        // id.
        auto add = [this](QMenu& menu, int command) {
            QAction* action = menu.addAction(QString());
            action->setData(command);
            connect(action, &QAction::triggered, this, [this, command] { onCommand(command); });
            return action;
        };
        buttonMenu_->addAction(undoAction_);
        buttonMenu_->addAction(redoAction_);
        buttonMenu_->addSeparator();
        add(*buttonMenu_, kCommandImport);
        add(*buttonMenu_, kCommandExport);
        add(*buttonMenu_, kCommandApplicationProfiles);
        add(*buttonMenu_, kCommandFirmwareUpdate);
        add(*buttonMenu_, kCommandAbout);
        add(*buttonMenu_, kCommandExit);
        buttonMenu_->addSeparator();
        // The submenu's own action has no command data; prepare recognises it by its menu() and
        // gives it the MENU_LANGUAGE text.
        QMenu* languages = buttonMenu_->addMenu(QString());
        languages->setObjectName(QStringLiteral("menu_language"));
        add(*languages, kCommandLanguageEnglish)->setCheckable(true);
        add(*languages, kCommandLanguageChinese)->setCheckable(true);
    }
    // The texts of the current language, the current language checked.
    const std::pair<int, const char*> texts[] = {
        {kCommandImport, "MENU_1"},
        {kCommandExport, "MENU_2"},
        {kCommandApplicationProfiles, "MENU_APP_PROFILES"},
        {kCommandFirmwareUpdate, "MENU_UPDATE"},
        {kCommandAbout, "MENU_3"},
        {kCommandExit, "MENU_4"},
        {kCommandLanguageEnglish, "MENU_LANGUAGE_ENGLISH"},
        {kCommandLanguageChinese, "MENU_LANGUAGE_CHINESE"},
    };
    // Compared below with kLanguageEnglish and kLanguageChinese so that only the current
    // language's item is checked.
    const std::uint32_t current = languageId();
    // A lambda cannot name itself, so it takes itself as a second argument to descend into the
    // language submenu.
    auto prepare = [&](QMenu& menu, auto& self) -> void {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) {
                action->setText(menuText(text("MENU_LANGUAGE")));
                self(*action->menu(), self);
                continue;
            }
            // Actions whose command is not in texts, such as undo and redo, keep the text
            // showUndoRedo gave them.
            const int command = action->data().toInt();
            for (const auto& [id, key] : texts) {
                if (id == command) {
                    action->setText(menuText(text(key)));
                }
            }
            // Both language items are set every time, so the item of the language left is
            // unchecked too.
            if (command == kCommandLanguageEnglish) {
                action->setChecked(current == kLanguageEnglish);
            } else if (command == kCommandLanguageChinese) {
                action->setChecked(current == kLanguageChinese);
            }
        }
    };
    prepare(*buttonMenu_, prepare);
    return *buttonMenu_;
}

void CQuillmarDlg::showButtonMenu() {
    buttonMenu().popup(QCursor::pos());
}

void CQuillmarDlg::chooseLanguage(std::uint32_t languageId) {
    // A negative index ends the change here, with the window, its dialogs and the tray left as
    // they were.
    const int index = ::quillmar::chooseLanguage(languageId);
    if (index < 0) {
        return;
    }
    // Applied at once: the window, its open dialogs and the tray tooltip.
    changeLanguage(index);
    tray_->setTooltip(QString::fromStdString(text("KEYBOARD_TRAY_DESC")));
    update();
}

// The profile manager is not opened while the controller reports itself busy, nor when no factory
// was given.
void CQuillmarDlg::runProfileManager() {
    if (!factories_.profileManager || controller_->activity().busy()) {
        return;
    }
    // A factory may return no dialog; the unique_ptr destroys the dialog when this method returns,
    // after dialogs_.run.
    if (std::unique_ptr<QDialog> dialog = factories_.profileManager(this)) {
        uiTrace(std::string("dialog ") + kProfileManagerDialog);
        dialogs_.run(kProfileManagerDialog, *dialog);
    }
}

void CQuillmarDlg::runApplicationProfiles() {
    if (!factories_.applicationProfiles) {
        return;
    }
    // Only one application profiles dialog at a time: a second request brings the open one forward
    // instead of building another.
    if (QDialog* open = dialogs_.openDialog(kApplicationProfilesDialog); open != nullptr) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (std::unique_ptr<QDialog> dialog = factories_.applicationProfiles(this)) {
        uiTrace(std::string("dialog ") + kApplicationProfilesDialog);
        dialogs_.run(kApplicationProfilesDialog, *dialog);
    }
}

void CQuillmarDlg::runFirmwareUpdate() {
    if (!factories_.firmwareUpdate) {
        return;
    }
    if (QDialog* open = dialogs_.openDialog(kFirmwareUpdateDialog); open != nullptr) {
        // Asked for again (another `quillmar /Update`): the open one comes to the front.
        open->raise();
        open->activateWindow();
        return;
    }
    if (std::unique_ptr<QDialog> dialog = factories_.firmwareUpdate(this)) {
        uiTrace(std::string("dialog ") + kFirmwareUpdateDialog);
        dialogs_.run(kFirmwareUpdateDialog, *dialog);
    }
}

}  // namespace quillmar
