// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/key_assignment/composite_macro_page.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QSignalBlocker>
#include <algorithm>

#include "config/app_profile_store.h"
#include "config/language.h"
#include "desktop/key_assignment/composite_ids.h"
#include "desktop/key_assignment/record_delays_option.h"
#include "qt/key_assignment/composite_style.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/skin_placement.h"

namespace quillmar {
namespace {

// Pairs a row button's control id with the skin key that places it and the text key that
// applyLanguage reads its tooltip from.
struct RowButton {
    int id;
    const char* skinKey;
    const char* tooltipKey;
};

// build creates and wires the six row buttons in this order, and applyLanguage walks the same
// table for their tooltips; onRowButton handles Delete and Clear by id and sends the other four
// through moveOf.
constexpr RowButton kRowButtons[] = {
    {kIdRowDelete, "FUNC_MACRO_DELETE2", "A_DELETE"},
    {kIdRowClear, "FUNC_MACRO_CLEAR", "A_CLEAR"},
    {kIdRowToTop, "FUNC_MACRO_UP_TOP", "A_TOP"},
    {kIdRowUp, "FUNC_MACRO_UP", "A_UP"},
    {kIdRowDown, "FUNC_MACRO_DOWN", "A_DOWN"},
    {kIdRowToBottom, "FUNC_MACRO_DOWN_BOTTOM", "A_BOTTOM"},
};

// Any id not listed, kIdRowToBottom included, yields ToBottom, so only the four move ids may come
// here; onRowButton meets this by handling Delete and Clear before its default case.
RowMove moveOf(int id) {
    switch (id) {
        case kIdRowToTop:
            return RowMove::ToTop;
        case kIdRowUp:
            return RowMove::Up;
        case kIdRowDown:
            return RowMove::Down;
        default:
            return RowMove::ToBottom;
    }
}

}  // namespace

// The dialog and the editor are held by reference and must outlive the page; no control exists
// until build runs.
CompositeMacroPage::CompositeMacroPage(CBaseDialog& dialog, MacroEditor& editor, Hooks hooks)
    : dialog_(dialog), editor_(editor), hooks_(std::move(hooks)) {}

// The dialog is the Qt parent and owns the button. The skin key is stored as a property so
// setSurfaces can place the button later, and buttons_ lets setSurfaces, setShown and
// refreshButtons reach every button. StrongFocus lets Tab as well as a click reach it.
CPngButton* CompositeMacroPage::addButton(int id, const char* skinKey) {
    auto* button = new CPngButton(&dialog_);
    dialog_.registerControl(id, button);
    button->setProperty("skinKey", QString::fromLatin1(skinKey));
    button->setFocusPolicy(Qt::StrongFocus);
    buttons_.push_back(button);
    return button;
}

// Must run once before any other method, since they all dereference the controls made here;
// skinFile is kept for setSurfaces.
void CompositeMacroPage::build(const std::filesystem::path& skinFile) {
    skinFile_ = skinFile;
    // The macro list: an editable combo box whose edit field renames the selected macro.
    list_ = new QComboBox(&dialog_);
    dialog_.registerControl(kIdMacroList, list_);
    list_->setEditable(true);
    // NoInsert keeps Enter from adding the typed text as a new item, so the field only renames,
    // through textEdited.
    list_->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer, a typed name is never completed to another macro's name.
    list_->setCompleter(nullptr);
    list_->lineEdit()->setMaxLength(static_cast<int>(kMaxMacroNameLength));
    list_->setStyleSheet(QString::fromLatin1(kCompositeComboStyle));
    list_->setFont(compositeFont(12));
    placeControl(*list_, skinFile, "BUTTONINFO", "FUNC_MACRO_LIST");
    // This fires for the page's own index changes too; onMacroChosen ignores them while busy_ is
    // set, and refreshList also blocks the list's signals.
    QObject::connect(list_, &QComboBox::currentIndexChanged, list_,
                     [this](int position) { onMacroChosen(position); });
    // A macro the user picks in the list (also the one shown) becomes the key's.
    QObject::connect(list_, &QComboBox::activated, list_, [this](int position) {
        // activated also fires when the user picks the item that is already current, where
        // currentIndexChanged stays silent, so the pick is still reported through picked.
        if (!busy_ && position >= 0) {
            onMacroChosen(position);
            picked();
        }
    });
    // textEdited fires only for typing, not for setText, so the text that refreshList writes does
    // not come back here.
    QObject::connect(list_->lineEdit(), &QLineEdit::textEdited, list_,
                     [this](const QString& typed) { onNameTyped(typed); });

    CPngButton* add = addButton(kIdMacroAdd, "FUNC_MACRO_ADD");
    QObject::connect(add, &QAbstractButton::clicked, add, [this] { onAdd(); });
    CPngButton* remove = addButton(kIdMacroDelete, "FUNC_MACRO_DELETE");
    QObject::connect(remove, &QAbstractButton::clicked, remove, [this] { onDelete(); });
    CPngButton* record = addButton(kIdRecord, "FUNC_MACRO_RECORD");
    setCompositeTextStyle(*record, 8);
    QObject::connect(record, &QAbstractButton::clicked, record, [this] { onRecord(); });
    for (const RowButton& row : kRowButtons) {
        CPngButton* button = addButton(row.id, row.skinKey);
        // The id is copied into the capture so each button reports its own id, not the loop
        // variable.
        const int id = row.id;
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [this, id] { onRowButton(id); });
    }

    // The action list.
    actions_ = new QTableView(&dialog_);
    dialog_.registerControl(kIdActionList, actions_);
    // Cell edits report through the deferred prompter when one is given, so its messages come
    // after the edit has ended; otherwise the immediate prompter is used and must not be null.
    Prompter& cellPrompter =
        hooks_.deferredPrompter != nullptr ? *hooks_.deferredPrompter : *hooks_.prompter;
    // The model reads its rows from the editor and reports each edit it makes through the changed
    // hook.
    model_ = std::make_unique<MacroActionModel>(editor_, cellPrompter, [this] { changed(); });
    // When a cell edit starts, the editor is told first, and the record button and the enabled
    // buttons are then shown again from its state.
    delegate_ = std::make_unique<MacroActionDelegate>([this] {
        editor_.beginRowEdit();
        refreshRecording();
    });
    actions_->setModel(model_.get());
    actions_->setItemDelegate(delegate_.get());
    // Exactly one whole row can be selected, which matches the editor's single selected row.
    actions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    actions_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single click only selects; a cell is edited only after a double click or the edit key.
    actions_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    actions_->verticalHeader()->hide();
    actions_->horizontalHeader()->setStretchLastSection(true);
    // Widths are in pixels; the last column takes the remaining width through the stretch set
    // above.
    actions_->setColumnWidth(MacroActionModel::kKeyColumn, 60);
    actions_->setColumnWidth(MacroActionModel::kDirectionColumn, 60);
    actions_->setColumnWidth(MacroActionModel::kDelayColumn, 70);
    actions_->setFont(compositeFont(8));
    actions_->setStyleSheet(QString::fromLatin1(kCompositeTableStyle));
    placeControl(*actions_, skinFile, "BUTTONINFO", "FUNC_MACRO_LIST2");
    // This also fires when selectRowInView sets the current row, which is why refreshActions sets
    // busy_ around that call.
    QObject::connect(
        actions_->selectionModel(), &QItemSelectionModel::currentRowChanged, actions_,
        [this](const QModelIndex& current, const QModelIndex&) { onRowChosen(current); });

    recordDelays_ = new QCheckBox(&dialog_);
    dialog_.registerControl(kIdRecordDelays, recordDelays_);
    recordDelays_->setStyleSheet(QString::fromLatin1(kCompositeCheckStyle));
    placeControl(*recordDelays_, skinFile, "BUTTONINFO", "FUNC_MACRO_RECORD_DELAY");
    // The box starts from the editor's setting rather than its own default.
    recordDelays_->setChecked(editor_.recordDelays());
    // clicked fires only for a user's click, not for setChecked, so refresh never writes the
    // option.
    QObject::connect(recordDelays_, &QCheckBox::clicked, recordDelays_,
                     [this](bool on) { onRecordDelays(on); });
    recordDelaysLabel_ =
        makeCompositeLabel(dialog_, kIdRecordDelaysLabel, "FUNC_MACRO_RECORD_DELAY2", 9, skinFile);

    // The field shows "1" until refresh puts in the editor's count.
    cycles_ = new QLineEdit(QStringLiteral("1"), &dialog_);
    dialog_.registerControl(kIdCycles, cycles_);
    cycles_->setStyleSheet(QString::fromLatin1(kCompositeEditStyle));
    placeControl(*cycles_, skinFile, "BUTTONINFO", "FUNC_MACRO_CYCLES");
    QObject::connect(cycles_, &QLineEdit::textEdited, cycles_,
                     [this](const QString& typed) { onCyclesTyped(typed); });
    cyclesLabel_ =
        makeCompositeLabel(dialog_, kIdCyclesLabel, "FUNC_MACRO_CYCLES_PROMPT", 9, skinFile);
}

// Places every button by its stored skin key with the five surfaces. A rect at (1,1) is taken as a
// key the skin lacks; such a button is added to unplaced_ once, because the find check stops
// repeated calls from adding it again, and refreshButtons keeps it disabled.
void CompositeMacroPage::setSurfaces(const CompositeSurfaces& s) {
    for (CPngButton* button : buttons_) {
        const std::string key = button->property("skinKey").toString().toStdString();
        const SkinRect rect = placeImageButton(*button, skinFile_, "BUTTONINFO", key, s.normal,
                                               s.hover, s.pressed, s.disabled, s.checked);
        // The record button is found by comparing against the control registered under its id.
        if (button == dialog_.control(kIdRecord)) {
            // The record mark sits at the left of the button; the text goes beside it.
            button->setTextInsets(rect.h, 0, 0, 0);
        }
        if (rect.x == 1 && rect.y == 1 &&
            std::find(unplaced_.begin(), unplaced_.end(), button) == unplaced_.end()) {
            unplaced_.push_back(button);
        }
    }
    // Applies unplaced_ at once, so a button that has just been found unplaced is disabled.
    refreshButtons();
}

// Hides or shows the six widgets and every button together, so no control of the page stays
// visible on its own.
void CompositeMacroPage::setShown(bool shown) {
    for (QWidget* widget : std::initializer_list<QWidget*>{list_, actions_, recordDelays_, cycles_,
                                                           cyclesLabel_, recordDelaysLabel_}) {
        widget->setVisible(shown);
    }
    for (CPngButton* button : buttons_) {
        button->setVisible(shown);
    }
}

// Shows the editor's macros and selection, its cycle count, its record-delays flag and its rows,
// in that order.
void CompositeMacroPage::refresh() {
    refreshList(false);
    {
        // Blocks every signal of cycles_ while the editor's count is written in.
        const QSignalBlocker block(cycles_);
        cycles_->setText(QString::number(editor_.cycles()));
    }
    // setChecked does not emit clicked, so the stored option is not written again.
    recordDelays_->setChecked(editor_.recordDelays());
    refreshActions();
}

// Brings the list in line with the editor. A change in count rebuilds it; otherwise only the names
// that differ are replaced, which keeps the list's items. The selection then comes from the
// editor, and no selection leaves index -1 and an empty field. keepTyped is true only from
// onNameTyped.
void CompositeMacroPage::refreshList(bool keepTyped) {
    // While set, onMacroChosen and the activated handler ignore the list's changes.
    busy_ = true;
    QLineEdit* edit = list_->lineEdit();
    // Saved first so that the text and cursor the user had can be restored below.
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    {
        const QSignalBlocker block(list_);
        const auto& macros = editor_.macros();
        const int count = static_cast<int>(macros.size());
        // For example, after Add the editor has 4 macros and the list 3, so the list is cleared
        // and refilled with 4 names.
        if (list_->count() != count) {
            list_->clear();
            for (int i = 0; i < count; ++i) {
                list_->addItem(qText(editor_.entryName(static_cast<std::size_t>(i))));
            }
        } else {
            for (int i = 0; i < count; ++i) {
                const QString name = qText(editor_.entryName(static_cast<std::size_t>(i)));
                if (list_->itemText(i) == name) {
                    continue;
                }
                // Only the current item, and only while the user is typing, is updated through the
                // model.
                if (keepTyped && i == list_->currentIndex()) {
                    // The list would put the name into the field the user types in, moving the
                    // cursor to the end and dropping its undo steps: the item changes quietly.
                    QAbstractItemModel* model = list_->model();
                    // Blocking the model's signals stops the combo from copying the new name into
                    // the field.
                    const QSignalBlocker quiet(model);
                    model->setData(model->index(i, list_->modelColumn()), name, Qt::DisplayRole);
                } else {
                    list_->setItemText(i, name);
                }
            }
        }
        const auto selected = editor_.selectedMacro();
        // -1 leaves the list with no current item.
        list_->setCurrentIndex(selected.has_value() ? static_cast<int>(*selected) : -1);
        if (!selected.has_value()) {
            edit->clear();
        }
    }
    // While the user types, the field keeps what was typed (an empty name is shown as typed,
    // though the macro takes a generated one).
    if (keepTyped && edit->text() != typed) {
        // For example, if the user empties the field, the item gets the editor's generated name
        // while the field is put back to an empty text with the cursor at 0.
        const QSignalBlocker block(edit);
        edit->setText(typed);
        edit->setCursorPosition(cursor);
    }
    // There is no early return above, so busy_ is always cleared here.
    busy_ = false;
}

// The rows are reloaded and the editor's row is selected again while busy_ is set, so onRowChosen
// does not hand that selection back to the editor; refreshRecording then runs with busy_ cleared.
void CompositeMacroPage::refreshActions() {
    busy_ = true;
    model_->reload();
    selectRowInView();
    busy_ = false;
    refreshRecording();
}

// With no selected row in the editor the view's selection is cleared. Otherwise the index in
// column 0 with the Rows flag selects the whole row, and scrollTo keeps it in sight.
void CompositeMacroPage::selectRowInView() {
    QItemSelectionModel* selection = actions_->selectionModel();
    const auto row = editor_.selectedRow();
    if (!row.has_value()) {
        selection->clear();
        return;
    }
    const QModelIndex index = model_->index(static_cast<int>(*row), 0);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    actions_->scrollTo(index);
}

void CompositeMacroPage::refreshRecording() {
    // The record button's text and accessible name both come from the text key the editor gives
    // for its state, and its checked state follows recording; the enabled buttons are worked out
    // again afterwards.
    auto* record = dialog_.controlAs<CPngButton>(kIdRecord);
    const QString label = qText(text(editor_.recordButtonTextKey()));
    record->setText(label);
    record->setAccessibleName(label);
    record->setChecked(editor_.recording(), true);
    refreshButtons();
}

// The list and Add/Delete follow listEditable. Every other button, Record and the row buttons
// included, follows actionButtonsEnabled. A button in unplaced_ is always disabled, whatever the
// editor says.
void CompositeMacroPage::refreshButtons() {
    const bool listEditable = editor_.listEditable();
    const bool rows = editor_.actionButtonsEnabled();
    list_->setEnabled(listEditable);
    for (CPngButton* button : buttons_) {
        // "control_" has 8 characters, so mid(8) leaves the number: "control_1020" gives 1020.
        const int id = button->objectName().mid(8).toInt();  // "control_<id>"
        bool enabled = rows;
        if (id == kIdMacroAdd || id == kIdMacroDelete) {
            enabled = listEditable;
        }
        if (std::find(unplaced_.begin(), unplaced_.end(), button) != unplaced_.end()) {
            enabled = false;
        }
        button->setEnabled(enabled);
    }
}

// index chooses the language for each text lookup. The record button is not in the tip list; its
// text comes from refreshRecording through refreshActions below.
void CompositeMacroPage::applyLanguage(int index) {
    auto tip = [&](int id, const char* key) {
        // Ids with no registered button are skipped; the tooltip text also serves as the button's
        // accessible name.
        if (auto* button = dialog_.controlAs<CPngButton>(id); button != nullptr) {
            const QString value = qText(text(key, index));
            button->dropTooltip();
            button->setTooltip(value, true);
            button->setAccessibleName(value);
        }
    };
    for (const RowButton& row : kRowButtons) {
        tip(row.id, row.tooltipKey);
    }
    tip(kIdMacroAdd, "COMPOSITE_MACRO_ADD");
    tip(kIdMacroDelete, "COMPOSITE_MACRO_DELETE");
    list_->setAccessibleName(qText(text("COMPOSITE_MACRO_LIST", index)));
    list_->lineEdit()->setAccessibleName(qText(text("COMPOSITE_MACRO_LIST", index)));
    actions_->setAccessibleName(qText(text("COMPOSITE_ACTION_LIST", index)));
    recordDelaysLabel_->setText(qText(text("RECORD_DELAY", index)));
    recordDelays_->setAccessibleName(qText(text("RECORD_DELAY", index)));
    cyclesLabel_->setText(qText(text("MACRO_CYCLES", index)));
    cycles_->setAccessibleName(qText(text("MACRO_CYCLES", index)));
    // The header and the row texts come from the language too.
    refreshActions();
    // Tells the view that every column title, 0 to kColumnCount - 1, must be read again, so the
    // titles appear in the new language.
    emit model_->headerDataChanged(Qt::Horizontal, 0, MacroActionModel::kColumnCount - 1);
}

void CompositeMacroPage::changed() {
    // An empty hook is skipped, so the page works without one.
    if (hooks_.changed) {
        hooks_.changed();
    }
}

void CompositeMacroPage::picked() {
    // An empty hook is skipped, as in changed.
    if (hooks_.picked) {
        hooks_.picked();
    }
}

// A position of -1 (no current item) becomes an empty choice. The cycle field and the rows are
// shown again, and the change is reported, only when selectMacro says the selection changed.
void CompositeMacroPage::onMacroChosen(int position) {
    if (busy_) {
        return;
    }
    const std::optional<std::size_t> chosen =
        position < 0 ? std::nullopt
                     : std::optional<std::size_t>(static_cast<std::size_t>(position));
    if (editor_.selectMacro(chosen)) {
        const QSignalBlocker block(cycles_);
        cycles_->setText(QString::number(editor_.cycles()));
        refreshActions();
        changed();
    }
}

// The typed text is passed as UTF-16. After a rename the list is refreshed while keeping what the
// user typed and where the cursor is, and the rows are shown again.
void CompositeMacroPage::onNameTyped(const QString& typed) {
    if (busy_) {
        return;
    }
    if (editor_.rename(typed.toStdU16String())) {
        refreshList(true);
        refreshActions();
        changed();
    }
}

// addMacro may ask through the prompter; only Added refreshes the page and reports the new macro
// as both changed and picked.
void CompositeMacroPage::onAdd() {
    if (editor_.addMacro(*hooks_.prompter) == AddMacroResult::Added) {
        refresh();
        changed();
        picked();
    }
}

// keysUse lets the editor check whether any key of the image plays the macro; any result other
// than Deleted leaves the page as it was.
void CompositeMacroPage::onDelete() {
    if (editor_.deleteSelectedMacro(hooks_.keysUse, *hooks_.prompter) ==
        DeleteMacroResult::Deleted) {
        refresh();
        changed();
    }
}

// Toggles recording; with no clock hook, recording starts at time 0.
void CompositeMacroPage::onRecord() {
    if (editor_.recording()) {
        editor_.stopRecording();
    } else {
        editor_.startRecording(hooks_.now ? hooks_.now() : 0);
    }
    refreshRecording();
}

// Delete and Clear are chosen by id; every other id is one of the four move buttons. The page is
// refreshed and the change reported only when the editor did something.
void CompositeMacroPage::onRowButton(int id) {
    bool done = false;
    switch (id) {
        case kIdRowDelete:
            done = editor_.deleteSelectedRow();
            break;
        case kIdRowClear:
            done = editor_.clearActions(*hooks_.prompter);
            break;
        default:
            done = editor_.moveSelectedRow(moveOf(id));
            break;
    }
    if (done) {
        refreshActions();
        changed();
    }
    // The list keeps the focus so the moved row stays in sight and the keys work on it.
    actions_->setFocus();
}

// An invalid index, meaning no current row, clears the editor's row. The page's own selection
// changes are ignored while busy_ is set, and choosing a row does not call changed.
void CompositeMacroPage::onRowChosen(const QModelIndex& current) {
    if (busy_) {
        return;
    }
    editor_.selectRow(current.isValid()
                          ? std::optional<std::size_t>(static_cast<std::size_t>(current.row()))
                          : std::nullopt);
}

// The flag goes to the editor and is also written to the default profile; changed is not called
// for it.
void CompositeMacroPage::onRecordDelays(bool on) {
    editor_.setRecordDelays(on);
    writeRecordDelaysOption(AppProfileStore::openDefault(), on);
}

void CompositeMacroPage::onCyclesTyped(const QString& typed) {
    // When entry.rewrite is set, the field shows the editor's count in place of what was typed;
    // changed is called after every edit, rewrite or not.
    const CycleEntry entry = editor_.enterCycles(typed.toStdString());
    if (entry.rewrite) {
        const QSignalBlocker block(cycles_);
        cycles_->setText(QString::number(entry.cycles));
        // The next digit typed replaces the value put in.
        cycles_->selectAll();
    }
    changed();
}

}  // namespace quillmar
