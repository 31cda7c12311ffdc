// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's key-assignment dialog: what a click on a key or a G key opens (through the
// dialog runner, see MainWindowWidgets::openKeyAssignment). It works on a snapshot the window's
// controller takes and hands its choices back to the controller, which installs them.
#include "qt/key_assignment/composite_dialog.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar {

void CQuillmarDlg::installKeyAssignmentDialog() {
    factories_.keyAssignment = [this](const KeyAssignmentRequest& request,
                                      QWidget* parent) -> std::unique_ptr<QDialog> {
        CompositeDialogContext context{
            .snapshot = controller_->keyAssignmentSnapshot(request),
            .commit =
                [this, request](KeyAssignmentCommit commit) {
                    return controller_->installKeyAssignment(request, std::move(commit));
                },
            .runner = dialogs_,
            .skinFile = setup_.paths.compositeSkin,
            .programFolder = setup_.paths.programFolder,
            .buttonOnScreen = [this](int controlId) -> std::optional<QRect> {
                const QWidget* button = control(controlId);
                if (button == nullptr || !button->isVisible()) {
                    return std::nullopt;
                }
                return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            },
            .openHelp = [this] { openHelp(); },
            .clock = {},
        };
        return makeCompositeDialog(request, std::move(context), parent);
    };
}

}  // namespace quillmar
