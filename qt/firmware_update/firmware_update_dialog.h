// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CQuillmar_DlgUpdate: the firmware update dialog (dialog 149, skin "Skins/UpdateDlg.ini"). The
// user picks the update program (Open 1181, a file dialog in the program's "Package" folder; any
// file name), starts the update (Update 1147: the keyboard goes into its boot mode and the program
// is started), forgets the choice (Cancel update 1180) or backs up the keyboard's configuration
// first (Backup 1182). The label 1179 shows the chosen program; the drop-down list 1178 is placed
// and always hidden. What is checked, sent and started, and in which order, is FirmwareUpdate's
// (store/); this window shows the choice and hands the keyboard work to its owner.
#pragma once

#include <QLabel>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "desktop/firmware_update/firmware_update.h"
#include "desktop/firmware_update/firmware_update_controller.h"
#include "qt/kit/base_dialog.h"
#include "qt/kit/dialog_runner.h"
#include "qt/kit/file_chooser.h"
#include "qt/kit/png_button.h"
#include "qt/kit/sheet_source.h"

namespace quillmar {

struct UpdateDialogSetup {
    std::filesystem::path skinFile;       // "Skins/UpdateDlg.ini"
    std::filesystem::path programFolder;  // the sheets and "Package" are found from it
    FirmwareUpdate& update;               // the main window's: the choice outlives the dialog
    FileChooser& files;
    SheetSource sheets;
    // Update, once the program was found fit to start: boot mode on the keyboard worker, then
    // the program. The owner finishes it even when this dialog has closed meanwhile (the keyboard
    // leaving the bus cancels the dialogs), and tells an open dialog through updateFinished().
    std::function<void(const LaunchRequest& request)> startUpdate;
    // Backup to the file on the keyboard worker; an open dialog hears backupFinished().
    std::function<void(const std::filesystem::path& file)> backup;
    // F1.
    std::function<void()> help;
};

class CQuillmar_DlgUpdate : public CBaseDialog, public LanguageAware, public FirmwareUpdateView {
public:
    CQuillmar_DlgUpdate(QWidget* parent, UpdateDialogSetup setup);

    bool OnInitDialog() override;
    void onLanguage(int index) override;

    // The buttons' commands: 1147, 1180, 1181, 1182.
    void onCommand(int id);

    // The boot-mode job's completion ran: the label follows the (emptied) choice, and the dialog
    // closes when the program started.
    void updateFinished(const UpdateFinish& finish) override;
    void backupFinished() override;

    // The label 1179: the chosen program.
    QString shownPath() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CPngButton* addButton(int id, const char* skinKey, const SheetSet& sheets);
    void applyTexts(int index);
    void showPath();
    void onOpen();
    void onUpdate();
    void onCancelUpdate();
    void onBackup();

    UpdateDialogSetup setup_;
    QLabel* path_ = nullptr;
    QLabel* title_ = nullptr;
    // Set while a file dialog runs its own event loop.
    bool choosing_ = false;
};

}  // namespace quillmar
