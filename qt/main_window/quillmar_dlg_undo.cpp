// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and Redo of the main window: two actions of the window, so that their shortcuts work
// whenever the window is active (not only while Button Menu 1139 is open), shown at the top of
// that menu with the name of the step each would take. A screen reader reads them as the menu's
// items, by that name.
#include <QAction>
#include <QKeySequence>

#include "desktop/main_window/main_window_ids.h"
#include "desktop/session/ui_trace.h"
#include "qt/kit/qt_text.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar {

void CQuillmarDlg::installUndoRedo() {
    auto make = [this](int command, QList<QKeySequence> keys, const char* name) {
        auto* action = new QAction(this);  // a child of the window
        action->setObjectName(QString::fromLatin1(name));
        action->setData(command);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, command] { onCommand(command); });
        return action;
    };
    undoAction_ = make(kCommandUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, "action_undo");
    redoAction_ =
        make(kCommandRedo,
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
             "action_redo");
}

void CQuillmarDlg::showUndoRedo(const std::string& undoText, bool canUndo,
                                const std::string& redoText, bool canRedo) {
    const QString undo = qText(undoText);
    const QString redo = qText(redoText);
    if (undoAction_->text() == undo && undoAction_->isEnabled() == canUndo &&
        redoAction_->text() == redo && redoAction_->isEnabled() == canRedo) {
        return;
    }
    undoAction_->setText(undo);
    undoAction_->setEnabled(canUndo);
    redoAction_->setText(redo);
    redoAction_->setEnabled(canRedo);
    // For process tests that follow the window from outside: what a screen reader reads.
    auto spoken = [](const QAction& action) {
        return action.isEnabled() ? action.text().remove(QLatin1Char('&')).toStdString()
                                  : std::string("none");
    };
    uiTrace("undo: " + spoken(*undoAction_) + "; redo: " + spoken(*redoAction_));
}

}  // namespace quillmar
