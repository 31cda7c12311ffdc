// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CQuillmarDlg: the main window. A skinned dialog that shows the keyboard as a picture whose keys
// are buttons, with the window controls around it. It starts hidden, lives in the notification
// area, opens on the tray's Open or a second start, hides on Cancel, and ends the program through
// one shutdown routine.
//
// It is the view of its MainWindowController (desktop/main_window): it builds the widgets, calls
// the controller's typed methods from them, and shows what the controller asks through
// MainWindowWidgets and LightingPanelWidgets. What it works on belongs to the DesktopSession it is
// given; it hears the session's keyboard events that concern a window (the keyboard went away,
// the first keyboard after the start, the tray icon, messages of keyboard jobs).
#pragma once

#include <QDesktopServices>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/firmware_update/program_launcher.h"
#include "desktop/main_window/main_window_controller.h"
#include "desktop/session/desktop_session.h"
#include "desktop/session/session_events.h"
#include "qt/kit/base_dialog.h"
#include "qt/kit/dialog_runner.h"
#include "qt/kit/path_table.h"
#include "qt/kit/png_button.h"
#include "qt/kit/qt_prompter.h"
#include "qt/kit/session_watch.h"
#include "qt/kit/tray_icon.h"
#include "qt/kit/window_sheets.h"
#include "qt/main_window/about_dialog.h"
#include "qt/main_window/lighting_panel_widgets.h"
#include "qt/main_window/main_window_dialogs.h"
#include "qt/main_window/main_window_widgets.h"
#include "qt/main_window/named_events.h"

namespace quillmar {

class DeviceWatch;

struct MainWindowSetup {
    PathTable paths;
    // The HID layer the device threads use; none: no device threads (tests of the window alone).
    HidBackend* backend = nullptr;
    // The per-user lock around the keyboard's command groups (device/keyboard_lock.h); empty: a
    // keyboard no other program can reach (a simulated one without a state file, tests).
    std::filesystem::path keyboardLock;
    bool namedEvents = true;
    bool sessionWatch = true;
    // Starts the firmware update program; none: started detached (QtProgramLauncher).
    ProgramLauncher* updateLauncher = nullptr;
};

class CQuillmarDlg : public CBaseDialog, public SessionEvents, public SheetDecoder {
public:
    CQuillmarDlg(DesktopSession& session, MainWindowSetup setup, QWidget* parent = nullptr);
    ~CQuillmarDlg() override;

    // Builds the window and its controller, and starts the session's threads.
    bool OnInitDialog() override;

    // A control or menu command of the window (its id).
    void onCommand(int id);
    // The command runs once the event loop is back (a command from another program: its answer
    // goes back before a dialog's modal run begins).
    void postCommand(int id);
    void onTimer(int id);

    // The one shutdown routine of Close, Exit, KILL and command 32779.
    void shutdown();
    bool isShutDown() const { return shutDown_; }
    // Ends the program's run once shutdown is done.
    void setEndHandler(std::function<void()> end) { end_ = std::move(end); }
    // Runs once the window's controller exists and before the session's threads start, so that
    // another view of the session (the D-Bus service) hears the first keyboard too.
    void setControllerReady(std::function<void(MainWindowController&)> ready) {
        controllerReady_ = std::move(ready);
    }
    // Gives the single-instance lock back at shutdown.
    void setInstanceRelease(std::function<void()> release) {
        releaseInstance_ = std::move(release);
    }

    // The window opens (the tray's Open, a second start): with the keyboard present it shows,
    // otherwise the user is told there is none.
    void open();
    // The language of this index (4 or more becomes 0) for the window, its open dialogs and the
    // tray.
    void changeLanguage(int index);

    // settingsDirty and Apply's enabled state (one setter).
    void setSettingsDirty(bool dirty);
    bool settingsDirty() const;
    // The settings image was changed outside the key dialog (the tests edit it directly): the
    // keys are redisplayed and settingsDirty is set. The key dialog's commits go through
    // MainWindowController::installKeyAssignment.
    void keyEdited();
    bool initialised() const { return initialised_; }
    int currentTrayIcon() const { return trayIconCurrent_; }
    CTrayIcon& tray() { return *tray_; }
    DesktopSession& session() { return session_; }
    SettingsImage& settingsImage() { return session_.settings(); }
    // The profile files and the keyboard's configuration; none without a keyboard link.
    ProfileStore* profileStore() { return session_.store(); }
    CAboutDlg* aboutBox() { return about_.data(); }
    const std::string& linkTarget() const { return linkTarget_; }
    const std::vector<CPngButton*>& keyButtons() const { return keyButtons_; }
    int flipState() const;
    bool timerActive(int id) const;
    MainWindowController& controller() { return *controller_; }
    bool hasController() const { return controller_ != nullptr; }
    MainWindowWidgets& widgets() { return *widgets_; }
    DialogRunner& dialogs() { return dialogs_; }
    PanelState& panel() { return controller_->panel(); }
    LightingPanelController& lighting() { return controller_->lighting(); }
    LightingPanelWidgets& lightingWidgets() { return *lightingWidgets_; }
    void setDialogFactories(MainWindowDialogFactories factories) {
        factories_ = std::move(factories);
    }
    const MainWindowDialogFactories& dialogFactories() const { return factories_; }
    const PathTable& paths() const { return setup_.paths; }
    // F1 and Help: the help page of the current language; a message says where it is when no
    // browser could open it.
    void openHelp();
    // How pages are opened (tests put in one that fails); QDesktopServices::openUrl by default.
    void setPageOpener(std::function<bool(const QUrl&)> opener) { openPage_ = std::move(opener); }
    // Button Menu 1139 as it is about to be shown (its texts in the current language).
    QMenu& buttonMenu();
    // Undo and Redo: in the menu and on their shortcuts while the window is active.
    QAction& undoAction() { return *undoAction_; }
    QAction& redoAction() { return *redoAction_; }
    void showUndoRedo(const std::string& undoText, bool canUndo, const std::string& redoText,
                      bool canRedo);

    // The picture sets of the key buttons: A and B (normal, over, down, disable) and the marks.
    // Each is decoded when a paint first needs it and released while the window is hidden.
    const QPixmap* sheetA(int look) const { return setA_[static_cast<std::size_t>(look)]; }
    const QPixmap* sheetB(int look) const { return setB_[static_cast<std::size_t>(look)]; }
    const QPixmap* markSheet(bool marked) const { return marked ? markOn_ : markOff_; }
    const WindowSheets& sheets() const { return *sheets_; }
    // SheetDecoder: every image button of the window paints from these sheets.
    void prepare(const QPixmap* sheet) override;

    // SessionEvents: what concerns the window of the keyboard's events, on the window thread.
    void keyboardDetached() override;
    void openRequested() override;
    void trayIconChanged(int iconId) override;
    void messagePosted(const std::string& text) override;

    // The arrows beside the layer switches, with these pictures of section "BUTTONINFO2".
    void showFlipArrows(const std::string& leftPicture, const std::string& rightPicture);

    void startWindowTimer(int timerId, int periodMs);
    void killWindowTimer(int timerId);
    void setTrayIconNumber(int iconId);
    void hideMainWindow();
    // An OK-only message box that does not hold up the caller.
    void showMessageLater(const std::string& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;
    void accept() override;

private:
    void loadSheets();
    void layOutKeys();
    void layOutWindowControls();
    void layOutLightingLabels();
    CPngButton* addImageButton(int id, std::string_view key, int n, int o, int d, int x, int c);
    CPngButton* addButton(int id);
    void createController();
    void onFlipPainted(CPngButton& button, bool left);
    void applyLanguage(int index);
    // The commands of the window's buttons that its controller handles; false for others.
    bool routeToController(int id);
    void applyAccessibleNames(int index);
    void setFocusOrder();
    void showButtonMenu();
    void chooseLanguage(std::uint32_t languageId);
    void installKeyAssignmentDialog();
    void installUndoRedo();
    void runProfileManager();
    void runFirmwareUpdate();
    void runApplicationProfiles();
    void onDetached();
    void showAbout();
    void openWebAddress(const std::string& address);
    void closeChildDialogs();
    void setButtonTextStyle(int id, unsigned format, int pointSize);

    DesktopSession& session_;
    MainWindowSetup setup_;
    QtPrompter prompter_{this};
    DialogRunner dialogs_;
    MainWindowDialogFactories factories_;
    std::unique_ptr<MainWindowWidgets> widgets_;
    std::unique_ptr<LightingPanelWidgets> lightingWidgets_;
    std::unique_ptr<MainWindowController> controller_;
    std::unique_ptr<QMenu> buttonMenu_;
    // Children of the window.
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    std::unique_ptr<CTrayIcon> tray_;
    std::unique_ptr<SessionWatch> lockStateWatch_;  // logind: the session locked or not
    NamedEvents events_;
    QPointer<CAboutDlg> about_;
    std::map<int, QTimer*> timers_;
    // Picture sets: A and B (normal, hover, pressed, disabled), the arrows, the two mark looks.
    std::unique_ptr<WindowSheets> sheets_;
    std::array<const QPixmap*, 4> setA_{};
    std::array<const QPixmap*, 4> setB_{};
    const QPixmap* arrowSheet_ = nullptr;
    const QPixmap* markOff_ = nullptr;
    const QPixmap* markOn_ = nullptr;
    std::vector<CPngButton*> keyButtons_;
    std::string linkTarget_;
    std::function<void()> end_;
    std::function<void(MainWindowController&)> controllerReady_;
    std::function<void()> releaseInstance_;
    std::function<bool(const QUrl&)> openPage_ = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    bool initialised_ = false;
    bool shutDown_ = false;
    bool everOpened_ = false;
    // The arrow pictures beside the layer switch are shown.
    bool leftArrowShown_ = false;
    bool rightArrowShown_ = false;
    int trayIconCurrent_ = 0;
};

}  // namespace quillmar
