// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/key_assignment/composite_action_delegate.h"

#include "qt/kit/qt_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "config/language.h"
#include "desktop/key_assignment/macro_editor.h"
#include "keys/key_code_table.h"
#include "qt/key_assignment/composite_action_model.h"

namespace quillmar {
namespace {

// Items are added in the order of `choices`, so an item's index is the value the model's EditRole
// gives and takes for the cell.
QComboBox* choiceEditor(QWidget* parent, const std::vector<std::string>& choices,
                        const char* nameKey) {
    auto* combo = new QComboBox(parent);
    for (const std::string& choice : choices) {
        combo->addItem(qText(choice));
    }
    combo->setAccessibleName(qText(text(nameKey)));
    return combo;
}

}  // namespace

MacroActionDelegate::MacroActionDelegate(std::function<void()> editStarts, QObject* parent)
    : QStyledItemDelegate(parent), editStarts_(std::move(editStarts)) {}

QWidget* MacroActionDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                           const QModelIndex& index) const {
    // Runs for every column, before the editor exists.
    if (editStarts_) {
        editStarts_();
    }
    // The key and direction columns get drop-downs; every other column, the delay, gets a
    // digits-only line edit.
    switch (index.column()) {
        case MacroActionModel::kKeyColumn:
            return choiceEditor(parent, MacroEditor::keyChoices(), "MACRO_KEYS_TISHI");
        case MacroActionModel::kDirectionColumn:
            return choiceEditor(parent, MacroEditor::directionChoices(), "MACRO_ACTION_TISHI");
        default: {
            auto* edit = new QLineEdit(parent);
            // Digits only; any number of them (the editor saturates at 40000 with its message).
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
            edit->setAccessibleName(qText(text("MACRO_DELAY_MS")));
            return edit;
        }
    }
}

// Both editors are filled from EditRole: a drop-down from its int, a line edit from its text.
void MacroActionDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr) {
        const int choice = value.toInt();
        // An index outside the items selects nothing: with 111 items, a value of 111 or of -1
        // gives -1.
        combo->setCurrentIndex(choice >= 0 && choice < combo->count() ? choice : -1);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit != nullptr) {
        edit->setText(value.toString());
        // All text is selected, so the first digit typed replaces the old delay.
        edit->selectAll();
    }
}

void MacroActionDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr) {
        // With nothing selected, no value is written and the cell keeps what it had.
        if (combo->currentIndex() >= 0) {
            model->setData(index, combo->currentIndex(), Qt::EditRole);
        }
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit != nullptr) {
        // The text goes as typed; the model and the macro editor decide whether it is stored.
        model->setData(index, edit->text(), Qt::EditRole);
    }
}

}  // namespace quillmar
