// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/main_window/quillmar_dlg.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

#include <cstdio>

#include "config/language.h"
#include "config/text_format.h"
#include "desktop/main_window/help_page.h"
#include "desktop/main_window/key_map.h"
#include "desktop/session/ui_trace.h"
#include "device/device_watch.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/qt_translations.h"
#include "qt/kit/single_instance.h"
#include "qt/kit/single_message.h"
#include "qt/kit/skin_rect.h"
#include "qt/main_window/aux_dialogs.h"
#include "qt/main_window/main_dialog_resource.h"
#include "qt/main_window/no_keyboard_prompt.h"
#include "store/user_folder.h"

namespace quillmar {
namespace {

bool isWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

CQuillmarDlg::CQuillmarDlg(DesktopSession& session, MainWindowSetup setup, QWidget* parent)
    : CBaseDialog(kMainDialogResource, parent, setup.paths.mainSkin, setup.paths.skinFolder),
      session_(session),
      setup_(std::move(setup)) {
    installKeyAssignmentDialog();
    // No taskbar button until the window is opened once.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QString::fromStdString(
        (setup_.paths.programFolder / "Icons" / (std::to_string(kMainIcon) + ".png")).string())));
    tray_ = std::make_unique<CTrayIcon>(
        [this](int command) { onCommand(command); },
        [this](int number) {
            return QIcon(QString::fromStdString(
                (setup_.paths.programFolder / "Icons" / (std::to_string(number) + ".png"))
                    .string()));
        });
    tray_->setMenuPreparation([](QMenu& popup) {
        for (QAction* action : popup.actions()) {
            const int command = action->data().toInt();
            if (command == kCommandOpen) {
                action->setText(qText(text("MENU_11")));
            } else if (command == kCommandAbout) {
                action->setText(qText(text("MENU_22")));
            } else if (command == kCommandTrayExit) {
                action->setText(qText(text("MENU_33")));
            }
        }
    });
    // The profile manager and the firmware update dialog.
    installAuxDialogs(*this, AuxDialogServices{nullptr, nullptr, setup_.updateLauncher});
}

CQuillmarDlg::~CQuillmarDlg() {
    session_.removeView(*this);
    dialogs_.shutDown();
    // The session's threads are joined before the controller, which their completions reach, goes.
    session_.shutDown();
    controller_.reset();
    if (about_) {
        delete about_.data();
    }
}

bool CQuillmarDlg::OnInitDialog() {
    // 1. The skin: background, size and shape.
    if (!CBaseDialog::OnInitDialog()) {
        return false;
    }
    // 3-4. Icons and the application state.
    initialised_ = false;
    // 6. The window's controller over the session; the session's threads start.
    createController();
    session_.addView(*this);
    if (controllerReady_) {
        controllerReady_(*controller_);
    }
    session_.start();
    // 8. Nothing to apply yet.
    setSettingsDirty(false);
    // 9-12. Pictures, link target, key buttons and window controls.
    loadSheets();
    linkTarget_ = readSkinText(skinFile(), kScreenSection, "Link", kDefaultLinkTarget);
    layOutKeys();
    layOutWindowControls();
    // 13. Per-user paths; the first run provisions the per-user folder.
    addUserPaths(setup_.paths, userFolderPath());
    ensureUserFolder(setup_.paths.programFolder);
    // 14. The lighting panel as it stands with the lighting switch off.
    layOutLightingLabels();
    lightingWidgets_->layOut();
    widgets_->loadBusyFrames();
    // 16. Caption.
    setWindowTitle(qText(text("MAIN_CAPTION")));
    // 17. Named events.
    if (setup_.namedEvents) {
        events_.create();
    }
    // 19. The notification-area icon.
    if (tray_->Create(qText(text("KEYBOARD_TRAY_DESC")), kMainIcon)) {
        uiTrace("tray icon shown");
    } else {
        uiTrace("no notification area");
    }
    trayIconCurrent_ = kMainIcon;
    // 20-21. Initialised once the event loop runs (then hidden), and the language.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!shutDown_) {
                initialised_ = true;
                hideMainWindow();
            }
        },
        Qt::QueuedConnection);
    changeLanguage(languageIndex());
    setFocusOrder();
    // 22. Session notifications.
    if (setup_.sessionWatch) {
        lockStateWatch_ = std::make_unique<SessionWatch>();
        lockStateWatch_->start();
    }
    // 23. The preview timer 1052 runs only while there is something to animate: the lighting
    // panel starts it once the lighting switch is on and the window is shown.
    uiTrace("ready");
    return true;
}

void CQuillmarDlg::createController() {
    installUndoRedo();
    widgets_ = std::make_unique<MainWindowWidgets>(*this, dialogs_);
    lightingWidgets_ = std::make_unique<LightingPanelWidgets>(*this, dialogs_);
    PathTable paths = setup_.paths;
    addUserPaths(paths, userFolderPath());
    controller_ = std::make_unique<MainWindowController>(
        session_, MainWindowViews{*widgets_,
                                  *lightingWidgets_,
                                  prompter_,
                                  AppProfileStore::openDefault(),
                                  {paths.userSettingsFile, paths.userColourPrefix,
                                   paths.colourTemplatePrefix}});
}

void CQuillmarDlg::changeLanguage(int index) {
    if (shutDown_) {
        return;
    }
    if (index >= 4 || index < 0) {
        index = 0;
    }
    // Qt's own texts first: dialogs relabelled below build their standard buttons from them.
    applyQtLanguage(index);
    applyLanguage(index);
    if (controller_) {
        controller_->relabel();
    }
    dialogs_.forwardLanguage(index);
    tray_->refreshMenu();
}

void CQuillmarDlg::onCommand(int id) {
    if (shutDown_) {
        return;
    }
    if (routeToController(id)) {
        return;  // keys, profiles, Apply, Restore defaults, report rate, Flip, backup, restore
    }
    switch (id) {
        case IDOK_CONTROL:
            // Apply runs on the keyboard worker; the window hides once the edits are written,
            // and stays when they could not be (the edits stay, the user is told why).
            controller_->onApply([this](ApplyLogic::Result result) {
                if (result != ApplyLogic::Result::Failed && !shutDown_) {
                    hideMainWindow();
                }
            });
            break;
        case IDCANCEL_CONTROL:
            hideMainWindow();
            break;
        case kIdHelp:
            openHelp();
            break;
        case kIdMinimize:
            showMinimized();
            break;
        case kIdClose:
        case kCommandTrayExit:
        case kCommandExit:
            // Unapplied edits are not thrown away without a word; /Kill and signals (which can't
            // ask) end the program through shutdown() directly.
            controller_->requestExit([this] {
                if (!shutDown_) {
                    hideMainWindow();
                    shutdown();
                }
            });
            break;
        case kIdLink:
        case kIdWebSite:
            openWebAddress(linkTarget_);
            break;
        case kIdFacebook:
            openWebAddress(std::string(kFacebookPage));
            break;
        case kIdTwitter:
            openWebAddress(std::string(kTwitterPage));
            break;
        case kIdProfiles:
            runProfileManager();
            break;
        case kIdMenu:
            showButtonMenu();
            break;
        case kCommandFirmwareUpdate:
            runFirmwareUpdate();
            break;
        case kCommandApplicationProfiles:
            runApplicationProfiles();
            break;
        case kCommandLanguageEnglish:
            chooseLanguage(kLanguageEnglish);
            break;
        case kCommandLanguageChinese:
            chooseLanguage(kLanguageChinese);
            break;
        case kCommandOpen:
            open();
            break;
        case kCommandAbout:
        case kCommandSystemAbout:
            showAbout();
            break;
        case kCommandTrayTooltip:
            tray_->setTooltip(qText(text("KEYBOARD_TRAY_DESC")));
            update();
            break;
        default:
            // 1009 (its menu is never built), 1128, 1129, 32775 and the lighting controls.
            break;
    }
}

bool CQuillmarDlg::routeToController(int id) {
    if (!controller_) {
        return false;
    }
    MainWindowController& controller = *controller_;
    if (gKeyNumberOf(id) != 0 || findMainKey(id) != nullptr || id == kFnKeyId || isDKey(id) ||
        id == kIdMacro) {
        controller.onKeyClick(id);
        return true;
    }
    if (const int rate = reportRateOfButton(id); rate >= 0) {
        controller.onReportRate(rate);
        return true;
    }
    switch (id) {
        case kIdApply:
            controller.onApply();
            return true;
        case kIdProfile1:
        case kIdProfile2:
        case kIdProfile3:
            controller.onProfileButton(id - kIdProfile1);
            return true;
        case kIdDefault:
            controller.onRestoreDefaults();
            return true;
        case kIdSwitch:
            controller.onMarkSwitch();
            return true;
        case kIdFlip1:
        case kIdFlip2:
            controller.onFlip();
            return true;
        case kIdTest:
            controller.onDeviceTest();
            return true;
        case kCommandImport:
            controller.onRestore();
            return true;
        case kCommandExport:
            controller.onBackup();
            return true;
        case kCommandUndo:
            controller.undo();
            return true;
        case kCommandRedo:
            controller.redo();
            return true;
        default:
            return false;
    }
}

void CQuillmarDlg::postCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { onCommand(id); }, Qt::QueuedConnection);
}

void CQuillmarDlg::open() {
    if (shutDown_) {
        return;
    }
    if (session_.app().connectionReported != 0) {
        if (!everOpened_ || (windowFlags() & Qt::Tool) == Qt::Tool) {
            // From now on the window has a taskbar button.
            setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            everOpened_ = true;
        }
        showNormal();
        raise();
        activateWindow();
        // No text field takes the keyboard focus by itself.
        setFocus(Qt::ActiveWindowFocusReason);
        uiTrace("window shown");
        return;
    }
    showMessageLater(noKeyboardPrompt(session_.backend()));
    uiTrace("no keyboard prompt");
}

void CQuillmarDlg::showAbout() {
    if (about_) {
        about_->show();
        about_->raise();
        return;
    }
    about_ = new CAboutDlg(linkTarget_, [this] { openHelp(); });
    about_->setAttribute(Qt::WA_DeleteOnClose, true);
    about_->show();
}

void CQuillmarDlg::openHelp() {
    const auto page = helpPage(setup_.paths.helpFolder, languageIndex());
    if (!openPage_(QUrl::fromLocalFile(QString::fromStdString(page.string())))) {
        // No browser took the page: the user learns where it is, once however often asked.
        showMessageLater(formatLanguageText(text("MAIN_HELP_OPEN_FAILED"), page.string()));
        uiTrace("help not opened");
    }
}

void CQuillmarDlg::openWebAddress(const std::string& address) {
    // Only web addresses: a skin must not be able to start programs.
    if (isWebAddress(address)) {
        QDesktopServices::openUrl(QUrl(qText(address)));
    }
}

void CQuillmarDlg::closeChildDialogs() {
    if (about_) {
        delete about_.data();
    }
    // The key-assignment dialog, the profile manager and the firmware update dialog.
    dialogs_.cancelAll();
}

void CQuillmarDlg::onDetached() {
    closeChildDialogs();
    // The focus goes to the effect list and then to the first report-rate button.
    for (const int id :
         {static_cast<int>(lighting_id::kEffectList), static_cast<int>(kIdReport1)}) {
        if (QWidget* control = this->control(id); control != nullptr) {
            control->setFocus(Qt::OtherFocusReason);
        }
    }
    hideMainWindow();
}

void CQuillmarDlg::shutdown() {
    if (shutDown_) {
        return;
    }
    uiTrace("shutdown");
    // 1-2. Hide, close every child dialog; none opens from now on.
    hideMainWindow();
    closeChildDialogs();
    dialogs_.shutDown();
    shutDown_ = true;
    // 3-4. The single-instance lock and the named events.
    if (releaseInstance_) {
        releaseInstance_();
    }
    events_.close();
    // 5. The tray icon; nothing left to apply.
    tray_->Remove();
    trayIconCurrent_ = 0;
    setSettingsDirty(false);
    // 6-7. The keyboard worker and the device threads are stopped and joined, then the settings
    // image and the working copy are freed (the session's order).
    session_.removeView(*this);
    session_.shutDown();
    for (auto& [id, timer] : timers_) {
        timer->stop();
    }
    // 8. The skin pictures go now, then the run ends.
    releaseSkinPictures();
    if (end_) {
        end_();
    }
}

void CQuillmarDlg::setSettingsDirty(bool dirty) {
    controller_->activity().setSettingsDirty(dirty);
}

bool CQuillmarDlg::settingsDirty() const {
    return controller_ && controller_->activity().settingsDirty();
}

void CQuillmarDlg::keyEdited() {
    {
        std::lock_guard lock(session_.settings().mutex());
        controller_->activity().edited();
    }
    controller_->keyMap().refreshKeyDisplay();
}

int CQuillmarDlg::flipState() const {
    return controller_ ? controller_->keyMap().flip() : 0;
}

bool CQuillmarDlg::timerActive(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

void CQuillmarDlg::startWindowTimer(int timerId, int periodMs) {
    if (shutDown_) {
        return;
    }
    QTimer*& timer = timers_[timerId];
    if (timer == nullptr) {
        timer = new QTimer(this);
        timer->setTimerType(Qt::CoarseTimer);
        connect(timer, &QTimer::timeout, this, [this, timerId] { onTimer(timerId); });
    }
    timer->start(periodMs);
}

void CQuillmarDlg::killWindowTimer(int timerId) {
    if (const auto it = timers_.find(timerId); it != timers_.end()) {
        it->second->stop();
    }
}

void CQuillmarDlg::onTimer(int id) {
    if (shutDown_) {
        return;
    }
    switch (id) {
        case kTimerBusy:
            controller_->onBusyTimer();
            break;
        case kTimerPreview:
            // The lighting preview; the panel stops the timer when nothing is to be animated.
            controller_->lighting().onPreviewTimer();
            break;
        case kTimerStatusNote:
            controller_->onStatusNoteTimer();
            break;
        default:
            killWindowTimer(id);
            break;
    }
}

void CQuillmarDlg::keyboardDetached() {
    onDetached();
}

void CQuillmarDlg::openRequested() {
    onCommand(kCommandOpen);
}

void CQuillmarDlg::trayIconChanged(int iconId) {
    setTrayIconNumber(iconId);
}

void CQuillmarDlg::messagePosted(const std::string& text) {
    showMessageLater(text);
}

void CQuillmarDlg::setTrayIconNumber(int iconId) {
    if (shutDown_ || iconId == trayIconCurrent_) {
        return;
    }
    trayIconCurrent_ = iconId;
    tray_->setIcon(iconId);
    uiTrace("tray icon " + std::to_string(iconId));
}

void CQuillmarDlg::hideMainWindow() {
    if (isVisible()) {
        uiTrace("window hidden");
    }
    hide();
}

void CQuillmarDlg::showMessageLater(const std::string& message) {
    // A message raised again while its box is open (a second start without a keyboard) raises
    // that box.
    ::quillmar::showMessageLater(qText(message));
}

// The platform's time-change notification (0x1E), which made the main window run Apply, has no
// counterpart here: nothing tells an X11 or Wayland window that the clock was set, and a clock
// change is no reason to write the keyboard. Apply runs only when the user asks for it.

void CQuillmarDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Neither confirms nor hides the window.
            event->accept();
            return;
        case Qt::Key_F1:
            openHelp();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (focusWidget() != nullptr && focusWidget() == control(lighting_id::kEffectList)) {
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    CBaseDialog::keyPressEvent(event);
}

void CQuillmarDlg::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CBaseDialog::keyReleaseEvent(event);
}

void CQuillmarDlg::closeEvent(QCloseEvent* event) {
    // Closing the window from the desktop hides it, as Cancel does; only shutdown ends it.
    event->ignore();
    if (!shutDown_) {
        hideMainWindow();
    }
}

void CQuillmarDlg::paintEvent(QPaintEvent* event) {
    CBaseDialog::paintEvent(event);
    QPainter painter(this);
    const QRect area = event->rect();
    for (const CPngButton* key : keyButtons_) {
        if (key->frameOn() && key->isVisible() && key->geometry().intersects(area)) {
            key->drawFrame(painter, key->geometry());
        }
    }
}

void CQuillmarDlg::hideEvent(QHideEvent* event) {
    CBaseDialog::hideEvent(event);
    // A hidden window needs no pictures: they are decoded again when it is next painted.
    if (sheets_) {
        sheets_->release();
    }
    releaseBackground();
}

void CQuillmarDlg::reject() {
    hideMainWindow();
}

void CQuillmarDlg::accept() {
    onCommand(IDOK_CONTROL);
}

}  // namespace quillmar
