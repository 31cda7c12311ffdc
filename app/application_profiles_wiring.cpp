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

// Where the desktop does not tell (or following is switched off): Add offers nothing, so the
// user types the class.
class NoRunningApplications final : public RunningApplications {
public:
    std::vector<std::string> list() override { return {}; }
};

}  // namespace

// The "xcb" test is an exact match but the Wayland test is a prefix match, so "wayland-egl" gives
// DesktopScript while a name such as "xcb_egl" falls through to None.
FocusSource focusSourceOfPlatform(const QString& platformName) {
    if (platformName == QStringLiteral("xcb")) {
        return FocusSource::X11;
    }
    if (platformName.startsWith(QStringLiteral("wayland"))) {
        return FocusSource::DesktopScript;
    }
    return FocusSource::None;
}

void installApplicationProfilesDialog(CQuillmarDlg& window,
                                      std::function<RunningApplications*()> running) {
    // The platform is read once, when the factory is installed, and is captured by value; every
    // dialog opened later uses that same source.
    const FocusSource source = focusSourceOfPlatform(QGuiApplication::platformName());
    // The empty fallback is made once and shared into the factory, so the reference passed to each
    // dialog stays alive as long as the factory does.
    auto none = std::make_shared<NoRunningApplications>();
    MainWindowDialogFactories factories = window.dialogFactories();
    // The window is captured by reference, so the factory and its help callback must not outlive
    // the window; `running` is called at each opening, so a source created after installation is
    // still seen.
    factories.applicationProfiles = [&window, running = std::move(running), none,
                                     source](QWidget* parent) -> std::unique_ptr<QDialog> {
        RunningApplications* listed = running ? running() : nullptr;
        return std::make_unique<ApplicationProfilesDialog>(
            parent, ApplicationProfilesDialogSetup{applicationProfilesFile(),
                                                   listed != nullptr ? *listed : *none, source,
                                                   nullptr, [&window] { window.openHelp(); }});
    };
    window.setDialogFactories(std::move(factories));
}

}  // namespace quillmar
