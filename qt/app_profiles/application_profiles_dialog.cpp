// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/app_profiles/application_profiles_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "config/language.h"
#include "config/text_format.h"
#include "qt/kit/qt_prompter.h"
#include "qt/kit/qt_text.h"

namespace quillmar {
namespace {

// Column indexes of the rules table; the profile column holds a combo box per row.
enum Column : int { kColumnApplication = 0, kColumnProfile = 1 };
// The entry of the default choice that leaves the profile alone; "Profile N" follows at N.
constexpr int kLeaveAlone = 0;
// The table row a rule's profile choice belongs to.
constexpr const char* kRowProperty = "ruleRow";
// The dialog's minimum width in pixels, applied at the end of buildWidgets.
constexpr int kMinimumWidth = 520;

}  // namespace

// When the setup brings no prompter the dialog makes its own QtPrompter and the editor uses it;
// otherwise ownPrompter_ stays null.
ApplicationProfilesDialog::ApplicationProfilesDialog(QWidget* parent,
                                                     ApplicationProfilesDialogSetup setup)
    : QDialog(parent),
      ownPrompter_(setup.prompter != nullptr ? nullptr : std::make_unique<QtPrompter>(this)),
      editor_(std::make_unique<ApplicationProfilesEditor>(
          setup.file, setup.running, setup.focusSource,
          setup.prompter != nullptr ? *setup.prompter : *ownPrompter_)),
      help_(std::move(setup.help)) {
    setObjectName(QStringLiteral("application_profiles"));
    buildWidgets();
    // showing_ keeps the toggled handler from writing back to the editor the value just read from
    // it.
    showing_ = true;
    follow_->setChecked(editor_->profiles().following);
    showing_ = false;
    // applyTexts also fills the default choice, the rules table and the add choices, so the rows
    // exist before one is selected.
    applyTexts(languageIndex());
    // Focus goes to the first rule, or to the new-application field when there is no rule.
    if (rules_->rowCount() > 0) {
        selectRow(0);
        rules_->setFocus(Qt::OtherFocusReason);
    } else {
        newApplication_->setFocus(Qt::OtherFocusReason);
    }
}

ApplicationProfilesDialog::~ApplicationProfilesDialog() = default;

void ApplicationProfilesDialog::buildWidgets() {
    note_ = new QLabel(this);
    message_ = new QLabel(this);
    for (QLabel* label : {note_, message_}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    rulesLabel_ = new QLabel(this);
    rules_ = new QTableWidget(0, 2, this);
    rules_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rules_->setSelectionMode(QAbstractItemView::SingleSelection);
    rules_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the rules' profile choices; the arrows move between rows.
    rules_->setTabKeyNavigation(false);
    rules_->setWordWrap(false);
    rules_->verticalHeader()->hide();
    rules_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rules_->horizontalHeader()->setSectionResizeMode(kColumnApplication, QHeaderView::Stretch);
    rules_->horizontalHeader()->setSectionResizeMode(kColumnProfile, QHeaderView::Fixed);
    rules_->setColumnWidth(kColumnProfile, 150);
    rules_->setTextElideMode(Qt::ElideMiddle);
    rulesLabel_->setBuddy(rules_);
    // Remove is usable only while a row is selected.
    connect(rules_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { remove_->setEnabled(selectedRow() >= 0); });

    remove_ = new QPushButton(this);
    remove_->setAutoDefault(false);
    connect(remove_, &QPushButton::clicked, this, [this] { onRemove(); });

    newLabel_ = new QLabel(this);
    newApplication_ = new QComboBox(this);
    newApplication_->setEditable(true);
    newApplication_->setInsertPolicy(QComboBox::NoInsert);
    newApplication_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Room for the hint and a long window class.
    newApplication_->setMinimumContentsLength(26);
    newApplication_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Return in the field adds the rule instead of closing the dialog.
    newApplication_->lineEdit()->installEventFilter(this);
    newLabel_->setBuddy(newApplication_);
    newProfile_ = new QComboBox(this);
    add_ = new QPushButton(this);
    add_->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, [this] { onAdd(); });

    defaultLabel_ = new QLabel(this);
    default_ = new QComboBox(this);
    defaultLabel_->setBuddy(default_);
    // Entry 0 leaves the profile alone; entry N means profile N - 1, so entry 2 sets profile 1.
    // Entry -1 comes while the list is cleared and is ignored.
    connect(default_, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (!showing_ && entry >= 0) {
            editor_->setDefaultProfile(entry == kLeaveAlone ? std::nullopt
                                                            : std::optional<int>(entry - 1));
        }
    });
    follow_ = new QCheckBox(this);
    connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) {
            editor_->setFollowing(on);
        }
    });

    ok_ = new QPushButton(this);
    // Only OK is a default button; the others have auto-default off so Return does not press them.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { onOk(); });
    cancel_ = new QPushButton(this);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(message_);
    layout->addWidget(rulesLabel_);
    // The table takes the extra height when the dialog grows.
    layout->addWidget(rules_, 1);
    auto* removeRow = new QHBoxLayout;
    removeRow->addStretch();
    removeRow->addWidget(remove_);
    layout->addLayout(removeRow);
    auto* fields = new QGridLayout;
    fields->addWidget(newLabel_, 0, 0);
    fields->addWidget(newApplication_, 0, 1);
    fields->addWidget(newProfile_, 0, 2);
    fields->addWidget(add_, 0, 3);
    fields->addWidget(defaultLabel_, 1, 0);
    // The default choice spans the three columns of the new-rule row.
    fields->addWidget(default_, 1, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);
    layout->addWidget(follow_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    setMinimumWidth(kMinimumWidth);
}

void ApplicationProfilesDialog::onLanguage(int index) {
    applyTexts(index);
}

void ApplicationProfilesDialog::applyTexts(int index) {
    const QString caption = qText(text("APP_PROFILES_TITLE", index));
    setWindowTitle(caption);
    setAccessibleName(caption);
    const QString rulesName = qText(text("APP_PROFILES_RULES", index));
    rulesLabel_->setText(rulesName);
    rules_->setAccessibleName(rulesName);
    rules_->setHorizontalHeaderLabels({qText(text("APP_PROFILES_COLUMN_APPLICATION", index)),
                                       qText(text("APP_PROFILES_COLUMN_PROFILE", index))});
    const QString newName = qText(text("APP_PROFILES_NEW", index));
    newLabel_->setText(newName);
    newApplication_->setAccessibleName(newName);
    newApplication_->lineEdit()->setAccessibleName(newName);
    newApplication_->lineEdit()->setPlaceholderText(qText(text("APP_PROFILES_NEW_HINT", index)));
    fillProfileChoices(*newProfile_, index);
    newProfile_->setAccessibleName(qText(text("APP_PROFILES_NEW_PROFILE", index)));
    const QString defaultName = qText(text("APP_PROFILES_DEFAULT", index));
    defaultLabel_->setText(defaultName);
    default_->setAccessibleName(defaultName);
    // clear emits -1 and the first addItem emits 0; without showing_ the handler would set the
    // editor's default to leave alone on every language change.
    showing_ = true;
    default_->clear();
    default_->addItem(qText(text("APP_PROFILES_LEAVE_ALONE", index)));
    for (int profile = 0; profile < 3; ++profile) {
        default_->addItem(qText(profileName(profile, index)));
    }
    const std::optional<int> defaultProfile = editor_->profiles().defaultProfile;
    default_->setCurrentIndex(defaultProfile ? *defaultProfile + 1 : kLeaveAlone);
    showing_ = false;
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {remove_, "APP_PROFILES_REMOVE"}, {add_, "APP_PROFILES_ADD"},
        {follow_, "APP_PROFILES_FOLLOW"}, {ok_, "APP_PROFILES_OK"},
        {cancel_, "APP_PROFILES_CANCEL"},
    };
    for (const auto& [button, key] : buttons) {
        button->setText(qText(text(key, index)));
        // The accessible name drops the & that marks the mnemonic letter.
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    }
    const QString note = qText(editor_->focusNote(index));
    note_->setText(note);
    note_->setAccessibleName(note);
    // The note is hidden when the editor has nothing to say for this desktop.
    note_->setVisible(!note.isEmpty());
    showMessage();
    showRules();
    showAddChoices();
}

// Refills the three profile names but keeps the chosen entry; a new, empty combo has -1, which
// becomes 0. The saved showing_ is put back, so a caller already inside a showing_ block, such as
// showRules, stays inside it.
void ApplicationProfilesDialog::fillProfileChoices(QComboBox& combo, int index) {
    const bool wasShowing = showing_;
    showing_ = true;
    const int chosen = combo.currentIndex();
    combo.clear();
    for (int profile = 0; profile < 3; ++profile) {
        combo.addItem(qText(profileName(profile, index)));
    }
    combo.setCurrentIndex(std::max(chosen, 0));
    showing_ = wasShowing;
}

// Rebuilds every row with new items and a new combo per row, then keeps the selection, clamped to
// the new last row: row 4 selected with 3 rows left selects row 2, and -1 stays cleared.
void ApplicationProfilesDialog::showRules() {
    const int index = languageIndex();
    const int selected = selectedRow();
    const std::vector<ApplicationRule>& rules = editor_->rules();
    showing_ = true;
    rules_->setRowCount(static_cast<int>(rules.size()));
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const int row = static_cast<int>(i);
        const QString application = qText(rules[i].application);
        auto* item = new QTableWidgetItem(application);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setToolTip(application);
        rules_->setItem(row, kColumnApplication, item);
        auto* profile = new QComboBox;
        fillProfileChoices(*profile, index);
        // Runs with showing_ set, so setting the rule's own profile does not write back to the
        // editor.
        profile->setCurrentIndex(rules[i].profile);
        // The row number is fixed when the row is built; every add and remove calls showRules
        // again, which keeps it matching the editor's rule index.
        profile->setProperty(kRowProperty, row);
        profile->setAccessibleName(qText(
            formatLanguageText(text("APP_PROFILES_PROFILE_OF", index), rules[i].application)));
        // Whichever row's choice has the focus is the row Remove takes.
        profile->installEventFilter(this);
        connect(profile, &QComboBox::currentIndexChanged, this, [this, row](int entry) {
            if (!showing_) {
                editor_->setProfile(static_cast<std::size_t>(row), entry);
            }
        });
        rules_->setCellWidget(row, kColumnProfile, profile);
    }
    showing_ = false;
    selectRow(std::min(selected, rules_->rowCount() - 1));
    remove_->setEnabled(selectedRow() >= 0);
    setFocusOrder();
}

// Null when the cell holds no combo box.
QComboBox* ApplicationProfilesDialog::ruleProfile(int row) const {
    return qobject_cast<QComboBox*>(rules_->cellWidget(row, kColumnProfile));
}

void ApplicationProfilesDialog::showAddChoices() {
    // The typed text stays; the list offers what has no rule yet.
    const QString typed = newApplication_->currentText();
    // clear also empties the edit text, which is why the typed text was read first and is put
    // back.
    newApplication_->clear();
    for (const std::string& application : editor_->addChoices()) {
        newApplication_->addItem(qText(application));
    }
    newApplication_->setEditText(typed);
}

void ApplicationProfilesDialog::showMessage() {
    const QString said = qText(editor_->messageText(languageIndex()));
    message_->setText(said);
    message_->setAccessibleName(said);
    message_->setVisible(!said.isEmpty());
}

// Tab goes from the table through each rule's choice in row order, then through the fixed controls
// in layout order.
void ApplicationProfilesDialog::setFocusOrder() {
    QWidget* previous = rules_;
    for (int row = 0; row < rules_->rowCount(); ++row) {
        if (QComboBox* profile = ruleProfile(row); profile != nullptr) {
            setTabOrder(previous, profile);
            previous = profile;
        }
    }
    for (QWidget* next : std::initializer_list<QWidget*>{remove_, newApplication_, newProfile_,
                                                         add_, default_, follow_, ok_, cancel_}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// -1 when no row is selected.
int ApplicationProfilesDialog::selectedRow() const {
    const QModelIndexList selected = rules_->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

// Any row out of range clears the selection; this covers -1 and an empty table, where rowCount() -
// 1 is -1.
void ApplicationProfilesDialog::selectRow(int row) {
    if (row < 0 || row >= rules_->rowCount()) {
        rules_->clearSelection();
        return;
    }
    rules_->selectRow(row);
    rules_->setCurrentCell(row, kColumnApplication);
}

// The editor's message is shown whatever the outcome; a refused rule keeps the typed text and puts
// focus back in the field.
void ApplicationProfilesDialog::onAdd() {
    const AddResult result =
        editor_->add(newApplication_->currentText().toStdString(), newProfile_->currentIndex());
    showMessage();
    if (result.outcome == AddOutcome::Refused) {
        newApplication_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Cleared before showAddChoices, which would otherwise keep the text of the rule just added.
    newApplication_->setEditText(QString());
    showRules();
    showAddChoices();
    // result.row is the rule's index in the editor, which is its table row after showRules.
    selectRow(static_cast<int>(result.row));
    rules_->scrollToItem(rules_->item(static_cast<int>(result.row), kColumnApplication));
}

void ApplicationProfilesDialog::onRemove() {
    const int row = selectedRow();
    // Nothing is selected, or the editor refused the removal: the table stays as it is.
    if (row < 0 || !editor_->remove(static_cast<std::size_t>(row))) {
        return;
    }
    showRules();
    showAddChoices();
    // The next rule, or the one before when the last went.
    selectRow(std::min(row, rules_->rowCount() - 1));
    if (selectedRow() >= 0) {
        rules_->setFocus(Qt::OtherFocusReason);
    } else {
        newApplication_->setFocus(Qt::OtherFocusReason);
    }
}

// Saved or unchanged closes the dialog; declined or failed leaves it open with the editor's
// message.
void ApplicationProfilesDialog::onOk() {
    switch (editor_->save()) {
        case SaveOutcome::Saved:
        case SaveOutcome::Unchanged:
            accept();
            break;
        case SaveOutcome::Declined:
        case SaveOutcome::Failed:
            // The edits stay: the user may try again or cancel.
            showMessage();
            break;
    }
}

// Return or Enter in the new-application field adds the rule and is swallowed; any widget carrying
// kRowProperty selects its row when it gains focus, and the event then goes on as usual.
bool ApplicationProfilesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == newApplication_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onAdd();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (const QVariant row = watched->property(kRowProperty); row.isValid()) {
            selectRow(row.toInt());
        }
    }
    return QDialog::eventFilter(watched, event);
}

// F1 runs the help when one was given, and is accepted either way so it does not reach QDialog.
void ApplicationProfilesDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (help_) {
            help_();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillmar
