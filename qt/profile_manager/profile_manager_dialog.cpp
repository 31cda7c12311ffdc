// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/profile_manager/profile_manager_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

#include "config/language.h"
#include "desktop/profile_manager/profile_manager_ids.h"
#include "qt/kit/dialog_ids.h"
#include "qt/kit/dialog_style.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/skin_placement.h"
#include "qt/kit/skin_rect.h"
#include "qt/kit/skin_sheet.h"
#include "store/profile_store.h"

namespace quillmar {
namespace {

// Sheets of the dialog: normal, over (hover), down (pressed; also the disabled look).
enum Sheet : std::size_t { kNormal = 0, kOver = 1, kDown = 2 };
// Indexed by Sheet, so the order of these files must stay kNormal, kOver, kDown.
constexpr const char* kSheetFiles[] = {"Profile_normal.jpg", "Profile_over.jpg",
                                       "Profile_down.jpg"};

// Column indices of list_; kColumnFolder gets no width because the last section stretches to fill
// the list.
enum Column : int { kColumnCheck = 0, kColumnName = 1, kColumnFolder = 2 };
constexpr int kColumnCheckWidth = 60;
constexpr int kColumnNameWidth = 120;

}  // namespace

// The skin file's own folder is handed to CBaseDialog as the second path; setup_ is moved in and
// keeps the manager, file chooser and callbacks for the dialog's life.
CQuillmar_DlgProfile::CQuillmar_DlgProfile(QWidget* parent, ProfileDialogSetup setup)
    : CBaseDialog(kProfileDialogResource, parent, setup.skinFile, setup.skinFile.parent_path()),
      setup_(std::move(setup)) {}

// Returns false, and builds nothing, when the base dialog's setup fails. Controls are registered
// before applyTexts and the tab order, which look them up by id.
bool CQuillmar_DlgProfile::OnInitDialog() {
    if (!CBaseDialog::OnInitDialog()) {
        return false;
    }
    // Three columns, full-row selection, grid lines, one check at a time.
    list_ = new QTableWidget(0, 3, this);
    list_->setStyleSheet(dialogListStyle());
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(kColumnCheck, kColumnCheckWidth);
    list_->setColumnWidth(kColumnName, kColumnNameWidth);
    list_->setTextElideMode(Qt::ElideMiddle);
    // Registered under its id so control() and controlAs() find it later, as the other controls
    // are.
    registerControl(kIdProfileList, list_);
    placeControl(*list_, skinFile(), kButtonInfoSection, "PROGRAM_LIST");
    // itemChanged also fires when this code sets items and check states itself; showing_ tells
    // onCheckChanged to ignore those.
    connect(list_, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { onCheckChanged(item); });

    title_ = new QLabel(this);
    title_->setStyleSheet(dialogTitleStyle());
    registerControl(kIdProfileTitle, title_);
    placeControl(*title_, skinFile(), kButtonInfoSection, kSkinTitleKey);

    // The pictures are decoded once per run; every opening cuts its buttons from them.
    const QSize client = background().size();
    // The loader only runs when setup_.sheets has no decoded sheets yet; it cuts them to the
    // background's client size.
    const SheetSet& sheets = setup_.sheets([this, client] {
        return loadSheetFiles(setup_.programFolder / "Skins", kSheetFiles, client);
    });
    addButton(kIdDialogOk, "CONTROL_OK", sheets);
    addButton(kIdDialogCancel, "CONTROL_CANCEL", sheets);
    addButton(kIdProfileAdd, "FUNC_ADD", sheets);
    addButton(kIdProfileLoad, "FUNC_LOAD", sheets);
    addButton(kIdProfileDelete, "FUNC_DELETE", sheets);
    addButton(kIdProfileApply, "CONTROL2_APPLY", sheets);
    // The test button is created disabled and hidden, but registered so that applyTexts still
    // updates its text and name.
    auto* test = new QPushButton(qText(text("PROFILE_TEST")), this);
    test->setAccessibleName(test->text());
    test->setEnabled(false);
    test->hide();
    registerControl(kIdProfileTest, test);

    // The three on-board profiles, the active one checked, nothing to apply yet.
    setup_.manager.open(setup_.activeProfile);
    showRows();
    // The keyboard starts on the check box of the active row (Space checks the row it is on);
    // nothing is selected, so Delete does nothing until a row is chosen.
    list_->selectionModel()->setCurrentIndex(
        list_->model()->index(std::max(setup_.manager.checkedRow(), 0), kColumnCheck),
        QItemSelectionModel::NoUpdate);
    applyTexts(languageIndex());
    setTabOrder(list_, control(kIdProfileAdd));
    setTabOrder(control(kIdProfileAdd), control(kIdProfileLoad));
    setTabOrder(control(kIdProfileLoad), control(kIdProfileDelete));
    setTabOrder(control(kIdProfileDelete), control(kIdDialogOk));
    setTabOrder(control(kIdDialogOk), control(kIdDialogCancel));
    setTabOrder(control(kIdDialogCancel), control(kIdProfileApply));
    list_->setFocus(Qt::OtherFocusReason);
    return true;
}

// Buttons are cut from the shared sheets: the down sheet is passed twice and the normal sheet
// twice, as the enum's note says the down picture is also the disabled look.
CPngButton* CQuillmar_DlgProfile::addButton(int id, const char* skinKey, const SheetSet& sheets) {
    auto* button = new CPngButton(this);
    // Reachable with Tab, and Space presses it, as any dialog button.
    button->setFocusPolicy(Qt::StrongFocus);
    registerControl(id, button);
    placeImageButton(*button, skinFile(), kButtonInfoSection, skinKey, sheetAt(sheets, kNormal),
                     sheetAt(sheets, kOver), sheetAt(sheets, kDown), sheetAt(sheets, kDown),
                     sheetAt(sheets, kNormal));
    connect(button, &QAbstractButton::clicked, this, [this, id] { onCommand(id); });
    return button;
}

// Rows are rebuilt as well as labels, since showRows takes the row names from the manager in the
// current language.
void CQuillmar_DlgProfile::onLanguage(int index) {
    applyTexts(index);
    showRows();  // the keyboard profiles' names are texts of the language
}

// Takes the language index explicitly rather than reading the current one; a control missing from
// the registry is skipped.
void CQuillmar_DlgProfile::applyTexts(int index) {
    const QString caption = qText(text("PROFILE_MANAGER", index));
    setWindowTitle(caption);
    setAccessibleName(caption);
    title_->setText(caption);
    title_->setAccessibleName(caption);
    list_->setHorizontalHeaderLabels({qText(text("PROFILE_COLUMN_ACTIVE", index)),
                                      qText(text("PROFILE_COLUMN_NAME", index)),
                                      qText(text("PROFILE_COLUMN_PATH", index))});
    list_->setAccessibleName(qText(text("PROFILE_LIST", index)));
    const std::pair<int, const char*> buttons[] = {
        {kIdProfileAdd, "PROFILE_ADD"},       {kIdProfileLoad, "PROFILE_LOAD"},
        {kIdProfileDelete, "PROFILE_DELETE"}, {kIdDialogOk, "PROFILE_OK"},
        {kIdDialogCancel, "PROFILE_CANCLE"},  {kIdProfileApply, "PROFILE_APPLY"},
    };
    for (const auto& [id, key] : buttons) {
        if (auto* button = controlAs<CPngButton>(id); button != nullptr) {
            const QString name = qText(text(key, index));
            button->setAccessibleName(name);
            button->dropTooltip();
            button->setTooltip(name, true);
        }
    }
    if (auto* test = controlAs<QPushButton>(kIdProfileTest); test != nullptr) {
        test->setText(qText(text("PROFILE_TEST", index)));
        test->setAccessibleName(test->text());
    }
}

// Replaces every item of the list from the manager's rows; showing_ stays true while items are
// created, so itemChanged from setItem reaches no manager call. showChecks then sets the real
// checks.
void CQuillmar_DlgProfile::showRows() {
    const std::vector<ProfileRow>& rows = setup_.manager.rows();
    showing_ = true;
    list_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const QString name = qText(setup_.manager.rowName(row));
        const QString folder = qText(rows[i].folder());
        const QString file = qText(rows[i].file.string());
        // The check cell carries the file's name: a screen reader reads the row by it.
        auto* check = new QTableWidgetItem();
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setData(Qt::AccessibleTextRole, name);
        check->setData(Qt::AccessibleDescriptionRole, file);
        check->setCheckState(Qt::Unchecked);
        // A negative profile marks a row the keyboard has no profile for.
        if (rows[i].profile < 0) {
            // The keyboard has no profile for an added file: the check box says why.
            check->setToolTip(qText(text("PROFILE_ROW_NOT_ON_KEYBOARD")));
        }
        list_->setItem(row, kColumnCheck, check);
        auto* nameItem = new QTableWidgetItem(name);
        nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        nameItem->setToolTip(file);
        list_->setItem(row, kColumnName, nameItem);
        auto* folderItem = new QTableWidgetItem(folder);
        folderItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        folderItem->setToolTip(folder);
        list_->setItem(row, kColumnFolder, folderItem);
    }
    showing_ = false;
    showChecks();
}

// At most one row ends up checked: the manager's checkedRow, or none when it is negative. The
// Apply button's state is refreshed after every call.
void CQuillmar_DlgProfile::showChecks() {
    showing_ = true;
    const int checked = setup_.manager.checkedRow();
    for (int row = 0; row < list_->rowCount(); ++row) {
        if (QTableWidgetItem* check = list_->item(row, kColumnCheck); check != nullptr) {
            check->setCheckState(row == checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    showing_ = false;
    showApplyState();
}

void CQuillmar_DlgProfile::showApplyState() {
    if (QWidget* apply = control(kIdProfileApply); apply != nullptr) {
        apply->setEnabled(setup_.manager.applyEnabled());
    }
}

bool CQuillmar_DlgProfile::applyEnabled() const {
    return setup_.manager.applyEnabled();
}

// Called from outside when the active profile changes; the manager records it and the checks
// follow.
void CQuillmar_DlgProfile::checkActiveProfile(int profile) {
    setup_.manager.showActiveProfile(profile);
    showChecks();
}

void CQuillmar_DlgProfile::onCheckChanged(QTableWidgetItem* item) {
    if (showing_ || item == nullptr || item->column() != kColumnCheck) {
        return;
    }
    // Checking one row unchecks every other; the manager decides, the list shows it. A check it
    // refuses is taken back before the manager says why.
    const bool checked = item->checkState() == Qt::Checked;
    // A row with no keyboard profile cannot be checked, so its check is cleared before the manager
    // is told. For example, checking an added file with profile -1 first unchecks it on screen,
    // then setChecked lets the manager report why.
    if (checked && setup_.manager.profileOfRow(item->row()) < 0) {
        showChecks();
    }
    setup_.manager.setChecked(item->row(), checked);
    showChecks();
}

// Add and Load open a file dialog that keeps events running, so choosing_ blocks every button
// until that dialog returns.
void CQuillmar_DlgProfile::onCommand(int id) {
    if (choosing_) {
        return;  // a file dialog of Add or Load is open
    }
    switch (id) {
        case kIdProfileAdd:
            onAdd();
            break;
        case kIdProfileLoad:
            onLoad();
            break;
        case kIdProfileDelete:
            onDelete();
            break;
        case kIdProfileApply:
            onApply();
            break;
        // onApply does nothing when applyEnabled is false, so OK on an unchanged list only closes.
        case kIdDialogOk:
            // Apply when there is something to apply: an unchanged list must not reload the
            // keyboard over the main window's unapplied edits.
            onApply();
            OnOK();
            break;
        case kIdDialogCancel:
            OnCancel();
            break;
        default:
            break;
    }
}

// Nothing changes when the file dialog is cancelled or this dialog was hidden meanwhile; when
// addNewFile refuses, the rows are left as they were. An added file is shown as the last row and
// selected.
void CQuillmar_DlgProfile::onAdd() {
    const FileRequest request{text("PROFILE_ADD"), setup_.manager.proposedNewFile(),
                              profileFileFilter(), "fwc"};
    choosing_ = true;
    const std::optional<std::filesystem::path> file = setup_.files.saveFile(this, request);
    choosing_ = false;
    if (!file || !isVisible()) {
        return;  // cancelled, or the dialog was closed while the file dialog was open
    }
    if (setup_.manager.addNewFile(*file)) {
        showRows();
        list_->selectRow(list_->rowCount() - 1);
    }
}

// Unlike onAdd, loadFile's result is not checked: the rows are always rebuilt and the last row
// selected.
void CQuillmar_DlgProfile::onLoad() {
    const FileRequest request{
        text("PROFILE_LOAD"), setup_.manager.loadFolder(), profileFileFilter(), {}};
    choosing_ = true;
    const std::optional<std::filesystem::path> file = setup_.files.openFile(this, request);
    choosing_ = false;
    if (!file || !isVisible()) {
        return;
    }
    setup_.manager.loadFile(*file);
    showRows();
    list_->selectRow(list_->rowCount() - 1);
}

// Returns the smallest selected row, or -1 when nothing is selected; with single selection there
// is at most one.
int CQuillmar_DlgProfile::selectedRow() const {
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return -1;
    }
    int first = selected.constFirst().row();
    for (const QModelIndex& index : selected) {
        first = std::min(first, index.row());
    }
    return first;
}

// The manager returns the row to select next; a negative value leaves nothing selected, as the
// selection was cleared after the rebuild.
void CQuillmar_DlgProfile::onDelete() {
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    const int next = setup_.manager.deleteRow(row);
    showRows();
    list_->clearSelection();
    if (next >= 0) {
        list_->selectRow(next);
    }
}

// The manager builds the job and its applyEnabled is shown on the button before the job is handed
// to runApply, which may be absent.
void CQuillmar_DlgProfile::onApply() {
    if (!setup_.manager.applyEnabled()) {
        return;
    }
    const ProfileApplyJob job = setup_.manager.apply();
    showApplyState();
    if (setup_.runApply) {
        setup_.runApply(job);
    }
}

// F1 is consumed even when no help callback is set, so the base dialog never sees it.
void CQuillmar_DlgProfile::keyPressEvent(QKeyEvent* event) {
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
