// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/main_window/aux_dialogs.h"

#include <memory>

#include "config/app_profile_store.h"
#include "desktop/firmware_update/firmware_update.h"
#include "desktop/firmware_update/firmware_update_controller.h"
#include "desktop/profile_manager/profile_manager_controller.h"
#include "qt/firmware_update/firmware_update_dialog.h"
#include "qt/firmware_update/qt_program_launcher.h"
#include "qt/kit/dialog_prompter.h"
#include "qt/main_window/main_window_dialogs.h"
#include "qt/main_window/quillmar_dlg.h"
#include "qt/profile_manager/profile_manager_dialog.h"

namespace quillmar {
namespace {

// The profile manager as the main window asks about it while it is open.
class ProfileManagerDialog final : public CQuillmar_DlgProfile, public ProfileManagerWindow {
public:
    using CQuillmar_DlgProfile::CQuillmar_DlgProfile;
    // The Apply button's enabled state is what counts as unapplied changes.
    bool hasUnappliedChanges() const override { return applyEnabled(); }
    void showActiveProfile(int profile) override { checkActiveProfile(profile); }
};

// Opens or finds the dialog through the window's dialog runner by class name, then casts it. No
// dialog, or a dialog of another type, gives nullptr.
template <class Dialog>
Dialog* openDialog(CQuillmarDlg& window, const char* dialogClass) {
    return dynamic_cast<Dialog*>(window.dialogs().openDialog(dialogClass));
}

// The two dialogs' controllers for the whole run, and the factories that make their views.
class AuxDialogs {
public:
    // Each own* member is made only when the matching service is absent, and the reference members
    // then bind either to the given service or to that own object. This depends on the own*
    // members being declared, and so initialised, before the references. The controllers after
    // them already use prompter_ and launcher_.
    AuxDialogs(CQuillmarDlg& window, AuxDialogServices services)
        : window_(window),
          ownPrompter_(services.prompter ? nullptr : std::make_unique<DialogPrompter>(&window)),
          ownFiles_(services.files ? nullptr : std::make_unique<QtFileChooser>()),
          ownLauncher_(services.launcher ? nullptr : std::make_unique<QtProgramLauncher>()),
          prompter_(services.prompter ? *services.prompter : *ownPrompter_),
          files_(services.files ? *services.files : *ownFiles_),
          launcher_(services.launcher ? *services.launcher : *ownLauncher_),
          manager_(std::make_shared<ProfileManagerController>(
              window.paths().programFolder, AppProfileStore::openDefault(), prompter_,
              [&window](const ProfileApplyJob& job,
                        std::function<void(const ProfileManagerApply&)> done) {
                  // Apply jobs go to the window's profiles controller, and done is handed on
                  // unchanged.
                  window.controller().profiles().applyProfileManager(job, std::move(done));
              },
              [&window]() -> ProfileManagerView* {
                  // The controller gets its view by opening the dialog through the window each
                  // time it asks.
                  return openDialog<ProfileManagerDialog>(window, kProfileManagerDialog);
              })),
          update_(std::make_shared<FirmwareUpdateController>(
              window.session(), prompter_, launcher_, [&window]() -> FirmwareUpdateView* {
                  return openDialog<CQuillmar_DlgUpdate>(window, kFirmwareUpdateDialog);
              })) {
        // The hand-off result is forwarded only when the window has a controller at that moment;
        // otherwise it is dropped.
        update_->setHandOffListener([&window](bool started) {
            if (window.hasController()) {
                window.controller().firmwareHandedOff(started);
            }
        });
    }

    // The model comes from the long-lived controller, so the rows survive from one dialog to the
    // next. The apply callback holds its own shared_ptr to the controller, which keeps the
    // controller alive as long as the dialog keeps the callback. If OnInitDialog fails, the
    // half-built dialog is destroyed here and nullptr is returned.
    std::unique_ptr<QDialog> profileManager(QWidget* parent) {
        auto dialog = std::make_unique<ProfileManagerDialog>(
            parent, ProfileDialogSetup{
                        window_.paths().profileSkin,
                        window_.paths().programFolder,
                        manager_->model(),
                        files_,
                        sheetsOf(kProfileManagerDialog),
                        window_.controller().context().activeProfile(),
                        [manager = manager_](const ProfileApplyJob& job) { manager->apply(job); },
                        [this] { window_.openHelp(); },
                    });
        if (!dialog->OnInitDialog()) {
            return nullptr;
        }
        return dialog;
    }

    // Built the same way as the profile manager. The start and backup callbacks each hold a
    // shared_ptr to the update controller, and a failed OnInitDialog gives nullptr.
    std::unique_ptr<QDialog> firmwareUpdate(QWidget* parent) {
        auto dialog = std::make_unique<CQuillmar_DlgUpdate>(
            parent,
            UpdateDialogSetup{
                window_.paths().updateSkin,
                window_.paths().programFolder,
                update_->model(),
                files_,
                sheetsOf(kFirmwareUpdateDialog),
                [update = update_](const LaunchRequest& request) { update->startUpdate(request); },
                [update = update_](const std::filesystem::path& file) { update->backup(file); },
                [this] { window_.openHelp(); },
            });
        if (!dialog->OnInitDialog()) {
            return nullptr;
        }
        return dialog;
    }

private:
    // The returned function captures this object and the class name. It passes the load function
    // to the window's dialogs and returns, by reference, the set they hold for that class.
    SheetSource sheetsOf(const char* dialogClass) {
        return [this, dialogClass](const std::function<SheetSet()>& load) -> const SheetSet& {
            return window_.dialogs().sheets(dialogClass, load);
        };
    }

    CQuillmarDlg& window_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<FileChooser> ownFiles_;
    std::unique_ptr<ProgramLauncher> ownLauncher_;
    Prompter& prompter_;
    FileChooser& files_;
    ProgramLauncher& launcher_;
    std::shared_ptr<ProfileManagerController> manager_;
    std::shared_ptr<FirmwareUpdateController> update_;
};

}  // namespace

// Both factories share one AuxDialogs, which lives as long as either factory copy does. The
// window's factories are copied first and only two of them are replaced, so the key-assignment
// factory stays as it was.
void installAuxDialogs(CQuillmarDlg& window, AuxDialogServices services) {
    auto dialogs = std::make_shared<AuxDialogs>(window, services);
    MainWindowDialogFactories factories = window.dialogFactories();
    factories.profileManager = [dialogs](QWidget* parent) {
        return dialogs->profileManager(parent);
    };
    factories.firmwareUpdate = [dialogs](QWidget* parent) {
        return dialogs->firmwareUpdate(parent);
    };
    window.setDialogFactories(std::move(factories));
}

}  // namespace quillmar
