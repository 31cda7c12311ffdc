// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The in-place editors of the action list: the delay as digits only, the key from the 111
// assignable keys, the direction from its two texts. Opening any editor first runs `editStarts`
// (a recording stops, so keys typed into the editor are not recorded).
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace quillmar {

class MacroActionDelegate : public QStyledItemDelegate {
public:
    explicit MacroActionDelegate(std::function<void()> editStarts, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    std::function<void()> editStarts_;
};

}  // namespace quillmar
