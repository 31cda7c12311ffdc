// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/firmware_update/firmware_update_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>

#include "config/language.h"
#include "desktop/firmware_update/firmware_update_ids.h"
#include "qt/kit/dialog_ids.h"
#include "qt/kit/dialog_style.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/skin_placement.h"
#include "qt/kit/skin_rect.h"
#include "qt/kit/skin_sheet.h"
#include "store/profile_store.h"

namespace quillmar {
namespace {

// Sheets of the dialog: the normal look, and the other looks (hover, pressed, disabled).
enum Sheet : std::size_t { kNormal = 0, kOver = 1 };
// Indexed by Sheet, so the order must match the enum: kNormal is the first file and kOver the
// second.
constexpr const char* kSheetFiles[] = {"update_normal.jpg", "update_over.jpg"};

// An update program has no fixed name or extension on this system.

}  // namespace

// The base is built from `setup` before setup_ takes it by move, because bases are initialised
// before members, so the skin file is still there to read.
CQuillmar_DlgUpdate::CQuillmar_DlgUpdate(QWidget* parent, UpdateDialogSetup setup)
    : CBaseDialog(kUpdateDialogResource, parent, setup.skinFile, setup.skinFile.parent_path()),
      setup_(std::move(setup)) {}

bool CQuillmar_DlgUpdate::OnInitDialog() {
    if (!CBaseDialog::OnInitDialog()) {
        return false;
    }
    const QSize client = background().size();
    // The loader reads both sheets from the program's Skins folder at the size of the background.
    const SheetSet& sheets = setup_.sheets([this, client] {
        return loadSheetFiles(setup_.programFolder / "Skins", kSheetFiles, client);
    });

    title_ = new QLabel(this);
    title_->setStyleSheet(dialogTitleStyle());
    registerControl(kIdUpdateTitle, title_);
    placeControl(*title_, skinFile(), kButtonInfoSection, kSkinTitleKey);

    path_ = new QLabel(this);
    path_->setStyleSheet(dialogFieldStyle());
    path_->setTextFormat(Qt::PlainText);
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    registerControl(kIdUpdatePath, path_);
    // Plain text, so a path containing markup characters is shown as it is.
    placeControl(*path_, skinFile(), kButtonInfoSection, "CONTROL_UPStatic");

    auto* combo = new QComboBox(this);
    registerControl(kIdUpdateCombo, combo);
    placeControl(*combo, skinFile(), kButtonInfoSection, "CONTROL_UPCombox");
    combo->setEnabled(false);
    combo->hide();

    addButton(kIdUpdateCancel, "CONTROL_CUPButton", sheets);
    addButton(kIdUpdateStart, "CONTROL_UPButton", sheets);
    addButton(kIdUpdateOpen, "CONTROL_OPENButton", sheets);
    addButton(kIdUpdateBackup, "CONTROL_BACKUPButton", sheets);

    applyTexts(languageIndex());
    showPath();
    // Tab runs Open, Backup, Start, Cancel, and Open has the first focus.
    setTabOrder(control(kIdUpdateOpen), control(kIdUpdateBackup));
    setTabOrder(control(kIdUpdateBackup), control(kIdUpdateStart));
    setTabOrder(control(kIdUpdateStart), control(kIdUpdateCancel));
    control(kIdUpdateOpen)->setFocus(Qt::OtherFocusReason);
    return true;
}

CPngButton* CQuillmar_DlgUpdate::addButton(int id, const char* skinKey, const SheetSet& sheets) {
    auto* button = new CPngButton(this);
    // Reachable with Tab, and Space presses it, as any dialog button.
    button->setFocusPolicy(Qt::StrongFocus);
    registerControl(id, button);
    // The hover, pressed and other states all use the over sheet.
    const QPixmap* over = sheetAt(sheets, kOver);
    placeImageButton(*button, skinFile(), kButtonInfoSection, skinKey, sheetAt(sheets, kNormal),
                     over, over, over, over);
    // Every click goes through onCommand, so the guard for an open file dialog applies to every
    // button.
    connect(button, &QAbstractButton::clicked, this, [this, id] { onCommand(id); });
    return button;
}

// The path field is rebuilt too, because its label and its "no file" text are translated.
void CQuillmar_DlgUpdate::onLanguage(int index) {
    applyTexts(index);
    showPath();
}

void CQuillmar_DlgUpdate::applyTexts(int index) {
    const QString caption = qText(text("UPDATE_TITLE", index));
    setWindowTitle(caption);
    setAccessibleName(caption);
    title_->setText(caption);
    title_->setAccessibleName(caption);
    const std::pair<int, const char*> buttons[] = {
        {kIdUpdateOpen, "UPDATE_OPEN"},
        {kIdUpdateStart, "UPDATE_START"},
        {kIdUpdateCancel, "UPDATE_CANCEL"},
        {kIdUpdateBackup, "UPDATE_BACKUP"},
    };
    for (const auto& [id, key] : buttons) {
        if (auto* button = controlAs<CPngButton>(id); button != nullptr) {
            const QString name = qText(text(key, index));
            // The skin draws an icon at the left end; the text takes the rest.
            setDialogButtonText(*button, name, button->height() + 4);
            button->setAccessibleName(name);
        }
    }
    // The combo gets only an accessible name.
    if (QWidget* combo = control(kIdUpdateCombo); combo != nullptr) {
        combo->setAccessibleName(qText(text("UPDATE_FILE_LABEL", index)));
    }
}

void CQuillmar_DlgUpdate::showPath() {
    const QString path = qText(setup_.update.path().string());
    const QString label = qText(text("UPDATE_FILE_LABEL"));
    // The field says what it holds: "Update program: <path>", or that none is chosen yet.
    const QString prefix = label + QStringLiteral(": ");
    const QString shown = path.isEmpty() ? qText(text("UPDATE_NO_FILE")) : path;
    // The room is the field width minus 12 minus the prefix, and never below 0. With a width of
    // 300 and a prefix of 100, the path gets 188 pixels. It is shortened in the middle, so its
    // start and the file name stay visible.
    const int room =
        std::max(0, path_->width() - 12 - path_->fontMetrics().horizontalAdvance(prefix));
    path_->setText(prefix + path_->fontMetrics().elidedText(shown, Qt::ElideMiddle, room));
    // The tooltip keeps the full path, empty when none is chosen; shownPath reads it back.
    path_->setToolTip(path);
    path_->setAccessibleName(path.isEmpty() ? label : label + QStringLiteral(": ") + path);
    path_->setAccessibleDescription(path);
    // Shown at once, before anything else happens.
    update();
}

QString CQuillmar_DlgUpdate::shownPath() const {
    return path_->toolTip();
}

void CQuillmar_DlgUpdate::onCommand(int id) {
    // Clicks that arrive while a file dialog is open are dropped, so no second dialog or update
    // can start under it.
    if (choosing_) {
        return;  // a file dialog is open
    }
    switch (id) {
        case kIdUpdateOpen:
            onOpen();
            break;
        case kIdUpdateStart:
            onUpdate();
            break;
        case kIdUpdateCancel:
            onCancelUpdate();
            break;
        case kIdUpdateBackup:
            onBackup();
            break;
        default:
            break;
    }
}

void CQuillmar_DlgUpdate::onOpen() {
    // Update programs are looked for in the program's "Package" folder; an installation without
    // one starts in the home folder.
    std::filesystem::path start = packageFolder(setup_.programFolder);
    // The error_code form means a missing or unreadable folder falls back to the home folder
    // instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(start, ec)) {
        start = QDir::homePath().toStdString();
    }
    const FileRequest request{text("UPDATE_OPEN"), start, anyFileFilter(), {}};
    // choosing_ stays set for the whole modal call, so onCommand ignores buttons until it returns.
    choosing_ = true;
    const std::optional<std::filesystem::path> file = setup_.files.openFile(this, request);
    choosing_ = false;
    if (!isVisible()) {
        return;  // closed while the file dialog was open
    }
    // A cancelled choice forgets an earlier one.
    setup_.update.choose(file);
    showPath();
}

void CQuillmar_DlgUpdate::onUpdate() {
    // The file is checked here, before anything reaches the keyboard.
    const std::optional<LaunchRequest> request = setup_.update.beginUpdate();
    // When the file fails the check, nothing is disabled and nothing is started.
    if (!request) {
        return;
    }
    // Start and Open stay disabled until updateFinished turns them back on.
    control(kIdUpdateStart)->setEnabled(false);
    control(kIdUpdateOpen)->setEnabled(false);
    // startUpdate may be empty; the buttons are still disabled.
    if (setup_.startUpdate) {
        setup_.startUpdate(*request);
    }
}

void CQuillmar_DlgUpdate::updateFinished(const UpdateFinish& finish) {
    // Start and Open are enabled again and the path is shown afresh. With closeDialog set, the
    // dialog then closes as Cancel would.
    control(kIdUpdateStart)->setEnabled(true);
    control(kIdUpdateOpen)->setEnabled(true);
    showPath();
    if (finish.closeDialog) {
        OnCancel();
    }
}

void CQuillmar_DlgUpdate::onCancelUpdate() {
    // The update is cancelled first, then the dialog closes.
    setup_.update.cancelUpdate();
    OnCancel();
}

void CQuillmar_DlgUpdate::onBackup() {
    // The save dialog starts in the home folder.
    const FileRequest request{text("UPDATE_BACKUP"),
                              std::filesystem::path(QDir::homePath().toStdString()) / "",
                              profileFileFilter(), "fwc"};
    choosing_ = true;
    const std::optional<std::filesystem::path> file = setup_.files.saveFile(this, request);
    choosing_ = false;
    // A cancelled save, or a dialog closed meanwhile, changes nothing.
    if (!file || !isVisible()) {
        return;
    }
    // Backup stays disabled until backupFinished.
    control(kIdUpdateBackup)->setEnabled(false);
    if (setup_.backup) {
        // The target is derived from the chosen file by FirmwareUpdate::backupTarget.
        setup_.backup(FirmwareUpdate::backupTarget(*file));
    }
}

void CQuillmar_DlgUpdate::backupFinished() {
    control(kIdUpdateBackup)->setEnabled(true);
}

void CQuillmar_DlgUpdate::keyPressEvent(QKeyEvent* event) {
    // F1 is taken even when no help is set, so it never reaches the base dialog.
    if (event->key() == Qt::Key_F1) {
        if (setup_.help) {
            setup_.help();
        }
        event->accept();
        return;
    }
    CBaseDialog::keyPressEvent(event);
}

}  // namespace quillmar
