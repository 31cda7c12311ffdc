// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The macro page of the key-assignment dialog as widgets: the macro list 1126 (its edit field
// renames), Add 1017, Delete 1018, the action list 1019, Record 1020, the row buttons 1021..1026,
// the record-delays option 1027 and the cycle count 1125 with their labels. Every decision is the
// macro editor's (macros/macro_editor.h); this class reads the controls, calls it and shows its
// state.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/key_assignment/macro_editor.h"
#include "qt/key_assignment/composite_action_delegate.h"
#include "qt/key_assignment/composite_action_model.h"
#include "qt/key_assignment/composite_sheets.h"
#include "qt/kit/base_dialog.h"
#include "qt/kit/png_button.h"

namespace quillmar {

class Prompter;

class CompositeMacroPage {
public:
    struct Hooks {
        std::function<void()> changed;         // the page changed something: Apply follows
        std::function<void()> picked;          // the user picked a macro (a row, or one added)
        std::function<std::uint64_t()> now;    // the recording clock in ms
        MacroUseLookup keysUse;                // whether keys of the image play a macro
        Prompter* prompter = nullptr;          // questions and messages, at once
        Prompter* deferredPrompter = nullptr;  // messages shown after a cell edit has ended
    };

    CompositeMacroPage(CBaseDialog& dialog, MacroEditor& editor, Hooks hooks);

    // Creates the page's controls at their skin places.
    void build(const std::filesystem::path& skinFile);
    void setSurfaces(const CompositeSurfaces& surfaces);
    void setShown(bool shown);
    // Shows the editor's whole state: the list, the selection, the rows, the buttons.
    void refresh();
    // After recorded rows or a stopped recording.
    void refreshActions();
    void refreshRecording();
    void applyLanguage(int index);

    MacroActionModel& model() { return *model_; }

private:
    CPngButton* addButton(int id, const char* skinKey);
    void refreshList(bool keepTyped);
    void refreshButtons();
    void selectRowInView();

    void onMacroChosen(int position);
    void onNameTyped(const QString& typed);
    void onAdd();
    void onDelete();
    void onRecord();
    void onRowButton(int id);
    void onRowChosen(const QModelIndex& current);
    void onRecordDelays(bool on);
    void onCyclesTyped(const QString& typed);
    void changed();
    void picked();

    CBaseDialog& dialog_;
    MacroEditor& editor_;
    Hooks hooks_;
    std::filesystem::path skinFile_;
    QComboBox* list_ = nullptr;
    QTableView* actions_ = nullptr;
    QCheckBox* recordDelays_ = nullptr;
    QLineEdit* cycles_ = nullptr;
    QLabel* cyclesLabel_ = nullptr;
    QLabel* recordDelaysLabel_ = nullptr;
    std::vector<CPngButton*> buttons_;
    // Buttons whose skin key is missing stay disabled.
    std::vector<CPngButton*> unplaced_;
    std::unique_ptr<MacroActionModel> model_;
    std::unique_ptr<MacroActionDelegate> delegate_;
    // Set while the page itself changes the list or the rows, so their signals don't come back.
    bool busy_ = false;
};

}  // namespace quillmar
