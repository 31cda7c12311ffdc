#include "qt/main_window/aux_dialogs.h"

#include <memory>

#include "qt/kit/dialog_prompter.h"
#include "qt/firmware_update/firmware_update_dialog.h"
#include "qt/profile_manager/profile_manager_dialog.h"
#include "qt/firmware_update/qt_program_launcher.h"
#include "qt/main_window/main_window_dialogs.h"
#include "qt/main_window/quillmar_dlg.h"
#include "config/app_profile_store.h"
#include "desktop/firmware_update/firmware_update.h"
#include "desktop/profile_manager/profile_manager.h"

namespace quillmar {
namespace {

// The profile manager as the main window asks about it while it is open.
class ProfileManagerDialog final : public CQuillmar_DlgProfile, public ProfileManagerWindow {
public:
    using CQuillmar_DlgProfile::CQuillmar_DlgProfile;
    bool hasUnappliedChanges() const override { return applyEnabled(); }
    void showActiveProfile(int profile) override { checkActiveProfile(profile); }
};

class AuxDialogs : public std::enable_shared_from_this<AuxDialogs> {
public:
    AuxDialogs(CQuillmarDlg& window, AuxDialogServices services)
        : window_(window),
          ownPrompter_(services.prompter ? nullptr : std::make_unique<DialogPrompter>(&window)),
          ownFiles_(services.files ? nullptr : std::make_unique<QtFileChooser>()),
          ownLauncher_(services.launcher ? nullptr : std::make_unique<QtProgramLauncher>()),
          prompter_(services.prompter ? *services.prompter : *ownPrompter_),
          files_(services.files ? *services.files : *ownFiles_),
          launcher_(services.launcher ? *services.launcher : *ownLauncher_),
          manager_(window.paths().programFolder, AppProfileStore::openDefault(), prompter_),
          update_(prompter_) {}

    std::unique_ptr<QDialog> profileManager(QWidget* parent) {
        auto dialog = std::make_unique<ProfileManagerDialog>(
            parent, ProfileDialogSetup{
                        window_.paths().profileSkin,
                        window_.paths().programFolder,
                        manager_,
                        files_,
                        sheetsOf(kProfileManagerDialog),
                        window_.controller().context().activeProfile(),
                        [this](const ProfileApplyJob& job) { runProfileApply(job); },
                        [this] { window_.openHelp(); },
                    });
        if (!dialog->OnInitDialog()) {
            return nullptr;
        }
        return dialog;
    }

    std::unique_ptr<QDialog> firmwareUpdate(QWidget* parent) {
        auto dialog = std::make_unique<CQuillmar_DlgUpdate>(
            parent, UpdateDialogSetup{
                        window_.paths().updateSkin,
                        window_.paths().programFolder,
                        update_,
                        files_,
                        sheetsOf(kFirmwareUpdateDialog),
                        [this](const LaunchRequest& request) { runUpdate(request); },
                        [this](const std::filesystem::path& file) { runBackup(file); },
                        [this] { window_.openHelp(); },
                    });
        if (!dialog->OnInitDialog()) {
            return nullptr;
        }
        return dialog;
    }

private:
    SheetSource sheetsOf(const char* dialogClass) {
        return [this, dialogClass](const std::function<SheetSet()>& load) -> const SheetSet& {
            return window_.dialogs().sheets(dialogClass, load);
        };
    }

    template <class Dialog>
    Dialog* openDialog(const char* dialogClass) {
        return dynamic_cast<Dialog*>(window_.dialogs().openDialog(dialogClass));
    }

    void runProfileApply(const ProfileApplyJob& job) {
        window_.controller().profiles().applyProfileManager(
            job, [this, self = shared_from_this()](const ProfileManagerApply& outcome) {
                const ProfileApplyResult& result = outcome.result;
                if (!outcome.editsApplyFailed) {
                    manager_.applyDone(result);
                }
                if (result.requestedProfile >= 0 && !result.switched) {
                    // The list shows the profile the keyboard is on, not the one asked for.
                    manager_.showActiveProfile(result.activeProfile);
                    if (auto* open = openDialog<ProfileManagerDialog>(kProfileManagerDialog)) {
                        open->showRows();
                    }
                }
            });
    }

    void runUpdate(const LaunchRequest& request) {
        // The completion must run even when the dialog is gone: the keyboard waits in boot mode
        // for its program.
        auto finish = [this, self = shared_from_this(), request](int bootModeResult) {
            const UpdateFinish finished = update_.finishUpdate(bootModeResult, request, launcher_);
            if (auto* open = openDialog<CQuillmar_DlgUpdate>(kFirmwareUpdateDialog)) {
                open->updateFinished(finished);
            }
        };
        KeyboardProfiles* keyboard = window_.controller().context().keyboard;
        if (keyboard == nullptr ||
            window_.controller().worker().submit(
                "boot mode",
                [&access = keyboard->access()](std::stop_token) { return enterBootMode(access); },
                finish) == 0) {
            finish(0);
        }
    }

    void runBackup(const std::filesystem::path& file) {
        auto finish = [this, self = shared_from_this()](int result) {
            update_.backupDone(result);
            if (auto* open = openDialog<CQuillmar_DlgUpdate>(kFirmwareUpdateDialog)) {
                open->backupFinished();
            }
        };
        ProfileStore* store = window_.profileStore();
        if (store == nullptr || window_.controller().worker().submit(
                                    "backup",
                                    [store, file](std::stop_token) {
                                        return backupKeyboardConfiguration(*store, file);
                                    },
                                    finish) == 0) {
            finish(0);
        }
    }

    CQuillmarDlg& window_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<FileChooser> ownFiles_;
    std::unique_ptr<ProgramLauncher> ownLauncher_;
    Prompter& prompter_;
    FileChooser& files_;
    ProgramLauncher& launcher_;
    ProfileManager manager_;
    FirmwareUpdate update_;
};

}  // namespace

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
