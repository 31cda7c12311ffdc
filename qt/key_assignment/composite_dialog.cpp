// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/key_assignment/composite_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>

#include "config/app_profile_store.h"
#include "config/language.h"
#include "desktop/key_assignment/assignment_placement.h"
#include "desktop/key_assignment/composite_ids.h"
#include "desktop/key_assignment/key_assignment_apply.h"
#include "desktop/key_assignment/record_delays_option.h"
#include "qt/key_assignment/composite_screen_keyboard.h"

namespace quillmar {
namespace {

// The session over the snapshot; the record-delays option read and written back, as the macro
// page does when it is built.
KeyAssignmentSession openSession(const KeyAssignmentRequest& request,
                                 const KeyAssignmentSnapshot& snapshot) {
    const AppProfileStore store = AppProfileStore::openDefault();
    const bool recordDelays = readRecordDelaysOption(store);
    writeRecordDelaysOption(store, recordDelays);
    const KeyAssignmentTarget target{request.keyIndex, request.controlId};
    return KeyAssignmentSession(target, snapshot.record, snapshot.profile, snapshot.macros,
                                recordDelays);
}

ScreenRect screenRectOf(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

bool isEnterKeySymbol(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

Quillmar_DlgComposite::Quillmar_DlgComposite(const KeyAssignmentRequest& request,
                                             CompositeDialogContext context, QWidget* parent,
                                             Prompter* prompter)
    : CBaseDialog(kCompositeDialogResource, parent, context.skinFile,
                  context.skinFile.parent_path()),
      context_(std::move(context)),
      request_(request),
      prompter_(prompter != nullptr ? *prompter : ownPrompter_),
      cellPrompter_(prompter_, *this),
      session_(openSession(request, context_.snapshot)) {
    clock_.start();
    languageIndex_ = languageIndex();
    // The dialog's own key events, whichever of its controls has the focus, before shortcuts,
    // mnemonics, focus moves and the controls themselves see them.
    qApp->installEventFilter(this);
}

Quillmar_DlgComposite::~Quillmar_DlgComposite() {
    qApp->removeEventFilter(this);
}

std::uint64_t Quillmar_DlgComposite::nowMs() const {
    if (context_.clock) {
        return context_.clock();
    }
    return static_cast<std::uint64_t>(clock_.elapsed());
}

bool Quillmar_DlgComposite::OnInitDialog() {
    if (!CBaseDialog::OnInitDialog()) {
        return false;
    }
    const QSize client = size();
    const std::filesystem::path skins = context_.programFolder / "Skins";
    sheets_ = &context_.runner.sheets(kCompositeDialogClass,
                                      [&] { return loadCompositeSheets(skins, client); });
    screenKeyboard_ = findScreenKeyboard();
    buildControls();
    fillLists();
    showPage();
    refreshApply();
    placeBesideButton();
    onLanguage(languageIndex());
    return true;
}

void Quillmar_DlgComposite::placeBesideButton() {
    const std::optional<QRect> button =
        context_.buttonOnScreen ? context_.buttonOnScreen(request_.controlId) : std::nullopt;
    QScreen* screen = nullptr;
    if (button.has_value()) {
        screen = QGuiApplication::screenAt(button->center());
    }
    if (screen == nullptr && parentWidget() != nullptr) {
        screen = parentWidget()->screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const ScreenRect area = screenRectOf(screen->availableGeometry());
    // Without the button the dialog is centred, as for the macro entry.
    const int controlId = button.has_value() ? request_.controlId : kG9ControlId;
    const DialogPosition position =
        placeAssignmentDialog(controlId, button.has_value() ? screenRectOf(*button) : ScreenRect{},
                              width(), height(), area);
    move(position.left, position.top);
}

void Quillmar_DlgComposite::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    // Without a known profile the key can't be changed: say so once the dialog is up.
    if (!refusalShown_ && !session_.assignment().refusalKey().empty()) {
        refusalShown_ = true;
        QTimer::singleShot(0, this, [this] {
            const KeyAssignment& assignment = session_.assignment();
            KeyAssignmentCommit commit;
            commit.refusalKey = assignment.refusalKey();
            commit.keyIndex = assignment.keyIndex();
            prompter_.inform(refusalText(commit));
        });
    }
}

bool Quillmar_DlgComposite::applyChanges() {
    KeyAssignmentCommit commit = session_.prepareApply();
    macroPage_->refreshRecording();
    if (!commit.ok()) {
        prompter_.inform(refusalText(commit));
        return false;
    }
    const KeyFunctionRecord record = commit.record;
    std::optional<KeyAssignmentSnapshot> after =
        context_.commit ? context_.commit(std::move(commit)) : std::nullopt;
    if (!after) {
        return false;
    }
    context_.snapshot = std::move(*after);
    session_.applied(record);
    macroPage_->refresh();
    refreshApply();
    return true;
}

void Quillmar_DlgComposite::closeSession() {
    if (closed_) {
        return;
    }
    closed_ = true;
    session_.close();
}

void Quillmar_DlgComposite::accept() {
    // OK: Apply, then closing (a refused Apply has told the user why; the dialog still closes).
    if (closed_ || !session_.okEnabled()) {
        return;
    }
    if (session_.modified()) {
        applyChanges();
    }
    if (closed_) {
        return;  // cancelled while a message of the Apply was shown (keyboard removed, shutdown)
    }
    closeSession();
    CBaseDialog::accept();
}

void Quillmar_DlgComposite::reject() {
    // Cancel, a removed keyboard, shutdown: nothing that was not applied is stored.
    closeSession();
    CBaseDialog::reject();
}

void Quillmar_DlgComposite::onPageButton(AssignmentPage page) {
    if (session_.choosePage(page)) {
        showPage();
        refreshApply();
    }
}

void Quillmar_DlgComposite::onClear() {
    if (session_.clear()) {
        showPage();
        refreshApply();
    }
}

void Quillmar_DlgComposite::onMode(SingleKeyMode mode) {
    session_.chooseMode(mode);
    refreshSingleKey();
    refreshApply();
}

void Quillmar_DlgComposite::onScreenKeyboard() {
    startScreenKeyboard(screenKeyboard_);
    // The key box takes the focus and asks for a key, so the on-screen keyboard's key lands here.
    if (QWidget* box = control(kIdKeyBox); box != nullptr && box->isVisible()) {
        box->setFocus();
        setCaptureArmed(true);
    }
}

void Quillmar_DlgComposite::onHelp() {
    if (session_.helpAllowed() && context_.openHelp) {
        context_.openHelp();
    }
}

void Quillmar_DlgComposite::refreshApply() {
    // Apply follows the choices not applied yet, OK any choice made since opening.
    for (const auto& [id, enabled] : {std::pair{kIdCompositeApply, session_.modified()},
                                      std::pair{kIdCompositeOk, session_.okEnabled()}}) {
        if (auto* button = controlAs<CPngButton>(id); button != nullptr) {
            const bool placed =
                std::find(unplaced_.begin(), unplaced_.end(), button) == unplaced_.end();
            button->setEnabled(placed && enabled);
        }
    }
}

// Key events ---------------------------------------------------------------------------------

bool Quillmar_DlgComposite::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (closed_) {
        return false;
    }
    if (watched == control(kIdKeyBox)) {
        if (type == QEvent::MouseButtonPress) {
            // A click on the key box asks for a key; the click still gives it the focus.
            setCaptureArmed(true);
        } else if (type == QEvent::FocusOut) {
            setCaptureArmed(false);
        }
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return false;
    }
    auto* receiver = qobject_cast<QWidget*>(watched);
    // Only the dialog's own window: a list's pop-up and message boxes are windows of their own.
    if (receiver == nullptr || receiver->window() != this) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // While keys are captured or recorded no shortcut or mnemonic may act on them: claiming
        // the override sends the press to the focus widget, where the filter takes it.
        if (session_.takingKeys()) {
            event->accept();
            return true;
        }
        return false;
    }
    return handleKeyEvent(receiver, key);
}

void Quillmar_DlgComposite::setCaptureArmed(bool armed) {
    const bool before = session_.captureArmed();
    if (armed) {
        session_.armCapture();
    } else {
        session_.disarmCapture();
    }
    if (before != session_.captureArmed()) {
        refreshSingleKey();
    }
}

bool Quillmar_DlgComposite::handleKeyEvent(QWidget* receiver, QKeyEvent* event) {
    const bool release = event->type() == QEvent::KeyRelease;
    const DialogKeyEvent key =
        dialogKeyEventOfNative(event->nativeScanCode(), release, event->isAutoRepeat());
    const bool recordingBefore = session_.macroEditor().recording();
    const KeyEventOutcome outcome = session_.onKeyEvent(key, nowMs());
    if (outcome.changed) {
        if (session_.assignment().page() == AssignmentPage::Macro) {
            macroPage_->refreshActions();
        } else {
            refreshSingleKey();
        }
        refreshApply();
    }
    if (recordingBefore != session_.macroEditor().recording()) {
        macroPage_->refreshRecording();
    }
    if (outcome.consumed) {
        event->accept();
        return true;
    }
    // Enter or Space on the key box asks for a key, as a click on it does.
    if (receiver == control(kIdKeyBox) && isCaptureArmingKey(key)) {
        setCaptureArmed(true);
        event->accept();
        return true;
    }
    // Enter never confirms the dialog (it has no default button); an open cell editor of the
    // action list still takes it to end its edit. Esc cancels the dialog as in any other.
    if (isEnterKey(key.code) || isEnterKeySymbol(event->key())) {
        auto* actions = controlAs<QTableView>(kIdActionList);
        const bool cellEditor = actions != nullptr && actions->isAncestorOf(receiver) &&
                                receiver != actions && receiver != actions->viewport();
        if (!cellEditor) {
            event->accept();
            return true;
        }
        return false;
    }
    if (!release && event->key() == Qt::Key_F1) {
        onHelp();
        event->accept();
        return true;
    }
    return false;
}

void Quillmar_DlgComposite::keyPressEvent(QKeyEvent* event) {
    // Enter that reaches the dialog itself ends here instead of pressing a button.
    if (isEnterKeySymbol(event->key()) ||
        isEnterKey(keyCodeOfNativeScanCode(event->nativeScanCode()))) {
        event->accept();
        return;
    }
    CBaseDialog::keyPressEvent(event);
}

void Quillmar_DlgComposite::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // Releases may never arrive while another window has the keyboard.
        const bool armed = session_.captureArmed();
        if (session_.focusLost(nowMs())) {
            macroPage_->refreshActions();
            refreshApply();
        }
        if (armed) {
            refreshSingleKey();
        }
    }
    CBaseDialog::changeEvent(event);
}

std::unique_ptr<QDialog> makeCompositeDialog(const KeyAssignmentRequest& request,
                                             CompositeDialogContext context, QWidget* parent,
                                             Prompter* prompter) {
    auto dialog =
        std::make_unique<Quillmar_DlgComposite>(request, std::move(context), parent, prompter);
    if (!dialog->OnInitDialog()) {
        return nullptr;
    }
    return dialog;
}

}  // namespace quillmar
