// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/key_assignment/composite_action_model.h"

#include "qt/kit/qt_text.h"

#include "config/language.h"
#include "config/text_format.h"
#include "desktop/key_assignment/macro_editor.h"
#include "keys/key_code_table.h"

namespace quillmar {
namespace {

// Row text in the system's grey, as the list has always drawn it.
const QColor kRowColour(0xB4, 0xB9, 0xC2);

}  // namespace

// Only references are kept: the editor and prompter must outlive the model, which holds no rows of
// its own.
MacroActionModel::MacroActionModel(MacroEditor& editor, Prompter& prompter,
                                   std::function<void()> edited, QObject* parent)
    : QAbstractTableModel(parent),
      editor_(editor),
      prompter_(prompter),
      edited_(std::move(edited)) {}

int MacroActionModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, one per action of the editor.
    return parent.isValid() ? 0 : static_cast<int>(editor_.actions().size());
}

int MacroActionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant MacroActionModel::data(const QModelIndex& index, int role) const {
    // Rejects invalid indexes and any with a parent before the row is used to index the editor's
    // actions.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const MacroAction& action = editor_.actions()[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kKeyColumn:
                    return qText(actionKeyText(action));
                case kDirectionColumn:
                    return qText(actionDirectionText(action));
                default:
                    return qText(actionDelayText(action));
            }
        // Edit values are what the delegate's editors expect: the drop-down index for key and
        // direction, the delay's text for the line edit.
        case Qt::EditRole:
            switch (index.column()) {
                case kKeyColumn:
                    return static_cast<int>(listIndexOf(action.key));
                case kDirectionColumn:
                    return static_cast<int>(action.state);
                default:
                    return qText(actionDelayText(action));
            }
        case Qt::AccessibleTextRole:
            // Whichever cell a screen reader lands on, it reads the whole row.
            return qText(actionRowText(action));
        case Qt::ForegroundRole:
            return kRowColour;
        default:
            return {};
    }
}

QVariant MacroActionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers, sections outside the three columns and roles other than display and
    // accessible text fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // In the order of the Column enum, so section 0 is the key.
    static constexpr const char* kHeaders[kColumnCount] = {"MACRO_KEYS_TISHI", "MACRO_ACTION_TISHI",
                                                           "MACRO_DELAY_MS"};
    return qText(text(kHeaders[section]));
}

Qt::ItemFlags MacroActionModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Every valid cell of every row is editable.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

bool MacroActionModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    const auto row = static_cast<std::size_t>(index.row());
    bool stored = false;
    switch (index.column()) {
        case kKeyColumn: {
            // A value that isn't a number, such as an empty string, fails toInt and nothing is
            // stored.
            bool ok = false;
            const int listIndex = value.toInt(&ok);
            stored = ok && editor_.setActionKey(row, listIndex);
            break;
        }
        case kDirectionColumn: {
            bool ok = false;
            const int state = value.toInt(&ok);
            // Only the press and release states reach the editor; any other number is refused
            // here.
            stored = ok && (state == kMacroPress || state == kMacroRelease) &&
                     editor_.setActionState(row, static_cast<std::uint16_t>(state));
            break;
        }
        default:
            // The delay edit may show its message through the prompter; the edit counts as stored
            // only when a value comes back.
            stored =
                editor_.finishDelayEdit(row, value.toString().toStdString(), prompter_).has_value();
            break;
    }
    if (!stored) {
        return false;
    }
    // The whole row is signalled, not only the edited cell, so every column's text and the row's
    // accessible text are re-read.
    const QModelIndex first = this->index(index.row(), 0);
    const QModelIndex last = this->index(index.row(), kColumnCount - 1);
    emit dataChanged(first, last);
    // Runs only after a stored edit, never after a refused one.
    if (edited_) {
        edited_();
    }
    return true;
}

void MacroActionModel::reload() {
    // Nothing is held here to change: the empty reset only makes views drop their indexes and
    // re-read every row from the editor.
    beginResetModel();
    endResetModel();
}

}  // namespace quillmar
