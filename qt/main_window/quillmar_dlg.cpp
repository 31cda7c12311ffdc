#include "qt/main_window/quillmar_dlg.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

#include <cstdio>

#include "device/device_watch.h"
#include "qt/main_window/aux_dialogs.h"
#include "qt/main_window/main_dialog_resource.h"
#include "qt/main_window/no_keyboard_prompt.h"
#include "qt/kit/ui_trace.h"
#include "config/language.h"
#include "qt/kit/single_instance.h"
#include "qt/kit/skin_rect.h"
#include "store/user_folder.h"
#include "desktop/main_window/key_map.h"

namespace quillmar {
namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

bool isWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// The keyboard lock of the device threads and the keyboard worker. Its waits are in the trace; a
// lock file that can't be used is said once, and the keyboard is then used without it.
std::unique_ptr<KeyboardLock> makeKeyboardLock(const std::filesystem::path& file) {
    auto lock = std::make_unique<KeyboardLock>(file);
    lock->setWaitNotice([] { uiTrace("keyboard lock: waiting for another program"); });
    lock->setProblemHandler([](const std::string& problem) {
        std::fprintf(stderr,
                     "quillmar: %s; the keyboard is used without it, so quillmar-cli may "
                     "interleave its commands with this program's\n",
                     problem.c_str());
    });
    return lock;
}

}  // namespace

CQuillmarDlg::CQuillmarDlg(AppState& app, MainWindowSetup setup, QWidget* parent)
    : CBaseDialog(kMainDialogResource, parent, setup.paths.mainSkin, setup.paths.skinFolder),
      app_(app),
      setup_(std::move(setup)),
      link_(std::make_unique<QtMainWindowLink>(*this, *this)),
      jobPrompter_(*link_) {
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
    installAuxDialogs(*this);
}

CQuillmarDlg::~CQuillmarDlg() {
    link_->close();
    dialogs_.shutDown();
    if (logic_) {
        logic_->requestStop();
    }
    if (watch_) {
        watch_->stop();
    }
    // The worker is joined before the watch, the store and the image it uses go.
    logic_.reset();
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
    app_.activeProfile = -1;
    // 6. The event listener and the presence watch; the window logic and its keyboard worker.
    if (setup_.backend != nullptr) {
        if (!setup_.keyboardLock.empty()) {
            keyboardLock_ = makeKeyboardLock(setup_.keyboardLock);
        }
        watch_ = std::make_unique<DeviceWatch>(*setup_.backend, app_, *link_,
                                               [](const std::string& key) { return text(key); });
        watch_->setKeyboardLock(keyboardLock_.get());
        // The store works inside keyboard-worker jobs: its messages are posted to this thread.
        store_ = std::make_unique<ProfileStore>(settings_, workingCopy_, *watch_, jobPrompter_,
                                                setup_.paths.programFolder);
        keyboard_ = std::make_unique<WatchedKeyboard>(*watch_, app_);
    }
    createLogic();
    if (watch_) {
        watch_->start();
    }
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
    // 20-21. INIT (handled once the loop runs) and the language.
    link_->postMessage(WM_MAIN_INIT, kTagInit, 0);
    sendLanguage(languageIndex());
    setFocusOrder();
    // 22. Session notifications.
    if (setup_.sessionWatch) {
        session_ = std::make_unique<SessionWatch>();
        session_->start();
    }
    // 23. The preview timer 1052 runs only while there is something to animate: the lighting
    // panel starts it once the lighting switch is on and the window is shown.
    uiTrace("ready");
    return true;
}

void CQuillmarDlg::createLogic() {
    // The window's own selected profile: the command set's profile, which addresses the key
    // colours, is set by each key-colour group on the keyboard worker.
    panel_ = std::make_unique<PanelState>();
    widgets_ = std::make_unique<MainWindowWidgets>(*this, dialogs_);
    lightingWidgets_ = std::make_unique<LightingPanelWidgets>(*this, dialogs_);
    PathTable paths = setup_.paths;
    addUserPaths(paths, userFolderPath());
    lighting_ = std::make_unique<PanelLighting>(PanelLightingParts{
        {paths.userSettingsFile, paths.userColourPrefix, paths.colourTemplatePrefix},
        *panel_,
        keyboard_ ? &keyboard_->access() : nullptr,
        watch_ ? &watch_->panelProfile() : nullptr,
        *widgets_,
        *lightingWidgets_});
    lightingWidgets_->setPanel(*lighting_);
    logic_ = std::make_unique<MainWindowLogic>(MainWindowParts{
        app_, settings_, workingCopy_, keyboard_.get(), store_.get(), prompter_, jobPrompter_,
        *link_, *widgets_, *panel_, *lighting_, AppProfileStore::openDefault()});
    lighting_->attach(*logic_);
    logic_->worker().setKeyboardLock(keyboardLock_.get());
    logic_->start();
}

void CQuillmarDlg::sendLanguage(int index) {
    onMainMessage(WM_MAIN_LANGUAGE, kTagLanguage, index >= 4 ? 0 : index);
}

std::int64_t CQuillmarDlg::onMainMessage(std::uint32_t message, std::uint64_t wParam,
                                         std::int64_t lParam) {
    if (shutDown_) {
        return 0;
    }
    if (logic_ && logic_->onMessage(message, wParam, lParam)) {
        return 0;  // WM_MAIN_PROFILE, WM_MAIN_GKEYS and the keyboard worker's completions
    }
    switch (message) {
        case WM_MAIN_KILL:
            if (wParam == kTagKill) {
                shutdown();
            }
            break;
        case WM_MAIN_OPEN:
            if (wParam == kTagOpen) {
                onCommand(kCommandOpen);
            }
            break;
        case WM_MAIN_INIT:
            if (wParam == kTagInit) {
                initialised_ = true;
                hideMainWindow();
            }
            break;
        case WM_MAIN_LANGUAGE:
            if (wParam == kTagLanguage) {
                applyLanguage(static_cast<int>(lParam));
                dialogs_.forwardLanguage(wParam, static_cast<int>(lParam));
                tray_->refreshMenu();
            }
            break;
        case WM_MAIN_DETACHED:
            onDetached();
            break;
        case WM_MAIN_SLIDER:
            // The brightness and speed sliders (wParam the slider, lParam its position).
            lighting_->onSliderMessage(static_cast<std::uintptr_t>(wParam),
                                       static_cast<std::intptr_t>(lParam));
            break;
        default:
            break;
    }
    return 0;
}

void CQuillmarDlg::onCommand(int id) {
    if (shutDown_) {
        return;
    }
    if (logic_ && logic_->onCommand(id)) {
        return;  // keys, profiles, Apply, Restore defaults, report rate, Flip, backup, restore
    }
    switch (id) {
        case IDOK_CONTROL:
            // Apply runs on the keyboard worker; the window hides once the edits are written,
            // and stays when they could not be (the edits stay, the user is told why).
            logic_->applying().apply([this](ApplyLogic::Result result) {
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
            logic_->requestExit([this] {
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

void CQuillmarDlg::postCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { onCommand(id); }, Qt::QueuedConnection);
}

void CQuillmarDlg::open() {
    if (app_.connectionReported != 0) {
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
    showMessageLater(noKeyboardPrompt(setup_.backend));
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
    const auto page = setup_.paths.helpFolder / "index.html";
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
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
    for (const int id : {static_cast<int>(kIdEffectList), static_cast<int>(kIdReport1)}) {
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
    // The keyboard worker and the device threads are stopped and joined before anything they
    // use is freed: the worker's queue is dropped and its running job asked to stop; the watch's
    // stop lets a command group of that job finish with its EndConfig while the keyboard
    // answers (a silent keyboard is given up at its next report) and ends anything else at
    // once; then the worker joins.
    link_->close();
    if (logic_) {
        logic_->requestStop();
    }
    if (watch_) {
        watch_->stop();
    }
    if (logic_) {
        logic_->join();
    }
    for (auto& [id, timer] : timers_) {
        timer->stop();
    }
    // 6-7. Under their locks: the settings image (side texts, macros, image), the working copy.
    {
        std::lock_guard imageLock(settings_.mutex());
        settings_.freeSideTexts();
        settings_.freeMacroBlocks();
        settings_.freeImage();
    }
    {
        std::lock_guard copyLock(workingCopy_.mutex);
        workingCopy_.textArea.clear();
        workingCopy_.macros.clear();
        workingCopy_.image.fill(0);
    }
    // 8. The skin pictures go now, then the run ends.
    releaseSkinPictures();
    if (end_) {
        end_();
    }
}

void CQuillmarDlg::setSettingsDirty(bool dirty) {
    logic_->activity().setSettingsDirty(dirty);
}

bool CQuillmarDlg::settingsDirty() const {
    return logic_ && logic_->activity().settingsDirty();
}

void CQuillmarDlg::keyEdited() {
    {
        std::lock_guard lock(settings_.mutex());
        logic_->activity().edited();
    }
    logic_->keyMap().refreshKeyDisplay();
}

int CQuillmarDlg::flipState() const {
    return logic_ ? logic_->keyMap().flip() : 0;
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
    if (id != kTimerBusy && id != kTimerPreview) {
        killWindowTimer(id);  // the keyboard's events arrive as one-shot timers
    }
    if (shutDown_) {
        return;
    }
    if (logic_ && logic_->onTimer(id)) {
        return;  // 1050 busy animation, 1051 lighting, 1053 no profile, 1054 profile changed
    }
    switch (id) {
        case kTimerPreview:
            // The lighting preview; the panel stops the timer when nothing is to be animated.
            lighting_->onPreviewTimer();
            break;
        default:
            killWindowTimer(id);
            break;
    }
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
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), qText(message), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose, true);
    box->setObjectName(QStringLiteral("message_box"));
    box->open();
}

void CQuillmarDlg::showNoProfileNotice(bool shown) {
    if (shutDown_) {
        return;
    }
    widgets_->showNotice(shown, {});
    update();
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
            if (focusWidget() != nullptr && focusWidget() == control(kIdEffectList)) {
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
