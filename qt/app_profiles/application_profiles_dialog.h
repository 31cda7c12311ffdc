// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The "Application profiles" dialog (Button Menu 1139): which of the keyboard's profiles is
// active while an application has the focus. A table of rules (the application, and a "Profile
// 1..3" choice per rule), Add (a running application, or a window class typed in) with the
// profile it gets, Remove, the profile of every other application, following on or off, and OK
// and Cancel. What the rules are and when the file is written is ApplicationProfilesEditor's
// (desktop/app_profiles); this window shows it. It has no skin of its own: it wears the
// program's look (qt/kit/app_look.h) as the About box and the message boxes do.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "config/prompter.h"
#include "desktop/app_profiles/application_profiles_editor.h"
#include "desktop/app_profiles/focus_source.h"
#include "qt/kit/dialog_runner.h"

namespace quillmar {

struct ApplicationProfilesDialogSetup {
    std::filesystem::path file;  // applicationProfilesFile() in the program
    RunningApplications& running;
    FocusSource focusSource = FocusSource::None;
    // The question before a damaged file is replaced and a failed write; none: message boxes
    // over this dialog.
    Prompter* prompter = nullptr;
    // F1.
    std::function<void()> help;
};

class ApplicationProfilesDialog : public QDialog, public LanguageAware {
public:
    ApplicationProfilesDialog(QWidget* parent, ApplicationProfilesDialogSetup setup);
    ~ApplicationProfilesDialog() override;

    void onLanguage(int index) override;

    const ApplicationProfilesEditor& editor() const { return *editor_; }

    QTableWidget* rules() const { return rules_; }
    // The profile choice in the table's row.
    QComboBox* ruleProfile(int row) const;
    QPushButton* removeButton() const { return remove_; }
    QComboBox* newApplication() const { return newApplication_; }
    QComboBox* newProfile() const { return newProfile_; }
    QPushButton* addButton() const { return add_; }
    // "Leave the profile alone", then "Profile 1".."Profile 3".
    QComboBox* defaultProfile() const { return default_; }
    QCheckBox* following() const { return follow_; }
    QLabel* note() const { return note_; }
    QLabel* message() const { return message_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void applyTexts(int index);
    void fillProfileChoices(QComboBox& combo, int index);
    void showRules();
    void showAddChoices();
    void showMessage();
    void setFocusOrder();
    int selectedRow() const;
    void selectRow(int row);
    void onAdd();
    void onRemove();
    void onOk();

    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<ApplicationProfilesEditor> editor_;
    std::function<void()> help_;
    QLabel* note_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* rulesLabel_ = nullptr;
    QTableWidget* rules_ = nullptr;
    QPushButton* remove_ = nullptr;
    QLabel* newLabel_ = nullptr;
    QComboBox* newApplication_ = nullptr;
    QComboBox* newProfile_ = nullptr;
    QPushButton* add_ = nullptr;
    QLabel* defaultLabel_ = nullptr;
    QComboBox* default_ = nullptr;
    QCheckBox* follow_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Set while the widgets are filled from the editor, so only the user's changes count.
    bool showing_ = false;
};

}  // namespace quillmar
