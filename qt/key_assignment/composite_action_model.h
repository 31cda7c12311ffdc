// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The action list 1019 of the macro page as a Qt table: a thin model over the selected macro's
// rows in the macro editor (macros/macro_editor.h), which decides everything. Three columns: the
// key, the direction ("↓" / "  ↑") and the delay; a screen reader reads a row as "A down, 100 ms".
// Edits go to the editor: the key by list index, the direction by state, the delay as typed.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <functional>

namespace quillmar {

class MacroEditor;
class Prompter;

class MacroActionModel : public QAbstractTableModel {
public:
    enum Column : int { kKeyColumn = 0, kDirectionColumn = 1, kDelayColumn = 2, kColumnCount = 3 };

    // `prompter` shows the message of a delay above 40000 ms; `edited` runs after every stored
    // edit (Apply is enabled).
    MacroActionModel(MacroEditor& editor, Prompter& prompter, std::function<void()> edited,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Key column: the list index (0..110); direction: the state (0 press, 1 release); delay: the
    // typed text (digits).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The editor's rows changed (another macro, a recorded action, a row button, a language).
    void reload();

private:
    MacroEditor& editor_;
    Prompter& prompter_;
    std::function<void()> edited_;
};

}  // namespace quillmar
