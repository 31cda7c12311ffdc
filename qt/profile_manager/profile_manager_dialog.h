// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CQuillmar_DlgProfile: the profile manager (dialog 131, skin "Skins/Profile.ini"). It lists
// configuration files in three columns (a check box, the name, the folder) with one check at a
// time, adds a new default file (Add 1010) or an existing one (Load 1008), removes the selected
// row (Delete 1011), and on Apply (1012) or OK (1) stores the list and makes the checked row's
// profile the keyboard's active one. What the rows are and what Apply does is ProfileManager's
// (store/); this window shows it and runs Apply's keyboard part through its owner.
#pragma once

#include <QLabel>
#include <QTableWidget>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "desktop/profile_manager/profile_manager.h"
#include "desktop/profile_manager/profile_manager_controller.h"
#include "qt/kit/base_dialog.h"
#include "qt/kit/dialog_runner.h"
#include "qt/kit/file_chooser.h"
#include "qt/kit/png_button.h"
#include "qt/kit/sheet_source.h"

namespace quillmar {

struct ProfileDialogSetup {
    std::filesystem::path skinFile;       // "Skins/Profile.ini"
    std::filesystem::path programFolder;  // the sheets are named relative to it
    ProfileManager& manager;              // the main window's, for the whole run
    FileChooser& files;
    SheetSource sheets;
    // The keyboard's active profile as last read (opening reads nothing from the keyboard).
    int activeProfile = -1;
    // Apply's keyboard part, after the list was stored: queued on the keyboard worker by the
    // owner, whose completion also serves a dialog that has closed meanwhile.
    std::function<void(const ProfileApplyJob& job)> runApply;
    // F1.
    std::function<void()> help;
};

class CQuillmar_DlgProfile : public CBaseDialog, public LanguageAware, public ProfileManagerView {
public:
    CQuillmar_DlgProfile(QWidget* parent, ProfileDialogSetup setup);

    // The skin, the controls, the three rows of the on-board profiles with the active one
    // checked, the texts of the current language. False when the skin pictures are missing.
    bool OnInitDialog() override;
    // WM_MAIN_LANGUAGE: 'LANG' and the language index.
    void onLanguage(int index) override;

    // The buttons' commands: 1, 2, 1008, 1010, 1011, 1012.
    void onCommand(int id);

    // Apply (1012) is enabled: the rows or the check differ from what was opened or applied.
    bool applyEnabled() const;
    // The main window switched the profile: its row is checked and Apply disabled.
    void checkActiveProfile(int profile);
    // Shows the manager's rows and check again (after its state changed outside this window).
    void showRows() override;

    QTableWidget* list() const { return list_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CPngButton* addButton(int id, const char* skinKey, const SheetSet& sheets);
    void applyTexts(int index);
    void showChecks();
    void showApplyState();
    void onCheckChanged(QTableWidgetItem* item);
    void onAdd();
    void onLoad();
    void onDelete();
    void onApply();
    int selectedRow() const;

    ProfileDialogSetup setup_;
    QTableWidget* list_ = nullptr;
    QLabel* title_ = nullptr;
    // Set while the rows are written, so that only the user's clicks count as check changes.
    bool showing_ = false;
    // Set while a file dialog of Add or Load runs its own event loop.
    bool choosing_ = false;
};

}  // namespace quillmar
