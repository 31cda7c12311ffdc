// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application_profiles_wiring.h"

#include <QGuiApplication>
#include <memory>

#include "config/application_profiles.h"
#include "qt/app_profiles/application_profiles_dialog.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar {
namespace {

// Stands in until the program lists the X11 windows' classes: Add offers nothing, so the user
// types the class.
class NoRunningApplications final : public RunningApplications {
public:
    std::vector<std::string> list() override { return {}; }
};

}  // namespace

FocusSource focusSourceOfPlatform(const QString& platformName) {
    if (platformName == QStringLiteral("xcb")) {
        return FocusSource::X11;
    }
    if (platformName.startsWith(QStringLiteral("wayland"))) {
        return FocusSource::DesktopScript;
    }
    return FocusSource::None;
}

void installApplicationProfilesDialog(CQuillmarDlg& window) {
    const FocusSource source = focusSourceOfPlatform(QGuiApplication::platformName());
    std::shared_ptr<RunningApplications> running = std::make_shared<NoRunningApplications>();
    MainWindowDialogFactories factories = window.dialogFactories();
    factories.applicationProfiles = [&window, running,
                                     source](QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<ApplicationProfilesDialog>(
            parent, ApplicationProfilesDialogSetup{applicationProfilesFile(), *running, source,
                                                   nullptr, [&window] { window.openHelp(); }});
    };
    window.setDialogFactories(std::move(factories));
}

}  // namespace quillmar
