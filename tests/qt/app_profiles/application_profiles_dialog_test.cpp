// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The "Application profiles" dialog driven through its controls: a rule typed in and added, a
// rule's profile, the default and following changed, OK writing the file and Cancel leaving it;
// a damaged file; the names a screen reader hears and the Tab order, in both languages; and the
// dialog opened from Button Menu 1139 of the main window as the program wires it.
#include "qt/app_profiles/application_profiles_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>

#include "app/application_profiles_wiring.h"
#include "config/file_io.h"
#include "config/language.h"
#include "desktop/main_window/main_window_ids.h"
#include "qt/kit/qt_text.h"
#include "tests/desktop/key_assignment/answering_prompter.h"
#include "tests/qt/main_window/aux_dialogs_test_support.h"

namespace quillmar {
namespace {

using testing::ScratchFolder;

// A RunningApplications whose list is whatever the test puts in names; the dialog offers those
// names in its add field.
class ListedApplications : public RunningApplications {
public:
    std::vector<std::string> list() override { return names; }
    std::vector<std::string> names;
};

// The file counts profiles from 0 and the dialog labels them from 1: xclock = 2 is shown as
// Profile 3 and Firefox = 0 as Profile 1.
constexpr const char* kSample =
    "[follow]\non = yes\ndefault = none\n[rules]\nxclock = 2\nFirefox = 0\n";

class ApplicationProfilesDialogTest : public ::testing::Test {
protected:
    // Tests switch the language globally, so English is restored after each one.
    void TearDown() override { overrideLanguage(kLanguageEnglish); }

    std::filesystem::path file() const { return scratch.path() / "quillmar" / "rules.ini"; }
    void write(const std::string& text) const {
        std::filesystem::create_directories(file().parent_path());
        testing::writeFile(file(), text);
    }
    // An absent file reads as "<missing>", which matches no expected content, so a comparison
    // against it fails visibly.
    std::string content() const { return readWholeFile(file()).value_or("<missing>"); }
    // The help callback only counts how often help was asked for, in helps. X11 is the source used
    // unless a test passes another.
    std::unique_ptr<ApplicationProfilesDialog> open(FocusSource source = FocusSource::X11) {
        auto dialog = std::make_unique<ApplicationProfilesDialog>(
            nullptr, ApplicationProfilesDialogSetup{file(), running, source, &prompter,
                                                    [this] { ++helps; }});
        dialog->show();
        return dialog;
    }
    // The edit text is cleared first so keyClicks does not append to the previous name. A profile
    // index of 0 shows as Profile 1.
    static void type(ApplicationProfilesDialog& dialog, const QString& name, int profile) {
        dialog.newApplication()->setEditText(QString());
        QTest::keyClicks(dialog.newApplication()->lineEdit(), name);
        dialog.newProfile()->setCurrentIndex(profile);
    }
    // Each row becomes "name = profile text", read from the name cell and the row's profile
    // choice, in table order.
    static QStringList shownRules(const ApplicationProfilesDialog& dialog) {
        QStringList rows;
        for (int row = 0; row < dialog.rules()->rowCount(); ++row) {
            rows << dialog.rules()->item(row, 0)->text() + QStringLiteral(" = ") +
                        dialog.ruleProfile(row)->currentText();
        }
        return rows;
    }

    ScratchFolder scratch;
    ListedApplications running;
    testing::AnsweringPrompter prompter;
    int helps = 0;
};

TEST_F(ApplicationProfilesDialogTest, RulesTypedInAndChangedAreWhatOkWrites) {
    running.names = {"gimp", "xterm"};
    auto dialog = open();
    EXPECT_EQ(dialog->rules()->rowCount(), 0);
    EXPECT_EQ(dialog->defaultProfile()->currentText(), QStringLiteral("Leave the profile alone"));
    EXPECT_TRUE(dialog->following()->isChecked());
    EXPECT_FALSE(dialog->removeButton()->isEnabled()) << "nothing selected";
    ASSERT_EQ(dialog->newApplication()->count(), 2) << "the running applications are offered";
    EXPECT_EQ(dialog->newApplication()->itemText(0), QStringLiteral("gimp"));

    // Index 1 appears as "Profile 2" in the table and is written to the file as 1.
    type(*dialog, QStringLiteral("xclock"), 1);
    dialog->addButton()->click();
    // Return in the field adds too, and does not close the dialog.
    type(*dialog, QStringLiteral("gimp"), 0);
    QTest::keyClick(dialog->newApplication()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shownRules(*dialog), (QStringList{QStringLiteral("xclock = Profile 2"),
                                                QStringLiteral("gimp = Profile 1")}));
    // An application that already has a rule is no longer offered; gimp goes and xterm is left.
    EXPECT_EQ(dialog->newApplication()->count(), 1) << "gimp has a rule now";
    EXPECT_TRUE(dialog->newApplication()->currentText().isEmpty());

    // A name typed again in other letters changes that rule.
    type(*dialog, QStringLiteral("XClock"), 0);
    dialog->addButton()->click();
    EXPECT_EQ(dialog->rules()->rowCount(), 2);
    dialog->ruleProfile(0)->setCurrentIndex(2);
    // The default list starts with "Leave the profile alone", so index 1 is the first profile,
    // stored as 0 in the file.
    dialog->defaultProfile()->setCurrentIndex(1);
    dialog->following()->click();
    EXPECT_FALSE(std::filesystem::exists(file())) << "nothing written before OK";

    dialog->okButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ApplicationProfiles wanted;
    wanted.following = false;
    wanted.defaultProfile = 0;
    wanted.rules = {{"xclock", 2}, {"gimp", 0}};
    EXPECT_EQ(parseApplicationProfiles(content()), wanted);
}

TEST_F(ApplicationProfilesDialogTest, RemoveTakesTheSelectedRuleAndCancelLeavesTheFile) {
    write(kSample);
    auto dialog = open();
    EXPECT_EQ(shownRules(*dialog), (QStringList{QStringLiteral("xclock = Profile 3"),
                                                QStringLiteral("Firefox = Profile 1")}));
    // The rule whose profile choice has the focus is the one Remove takes.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // Giving focus to a row's profile choice is what moves the table's current row to that row.
    QApplication::sendEvent(dialog->ruleProfile(1), &focusIn);
    EXPECT_EQ(dialog->rules()->currentRow(), 1);
    dialog->removeButton()->click();
    EXPECT_EQ(shownRules(*dialog), QStringList{QStringLiteral("xclock = Profile 3")});
    EXPECT_EQ(dialog->rules()->currentRow(), 0) << "the one before, once the last went";
    dialog->removeButton()->click();
    EXPECT_EQ(dialog->rules()->rowCount(), 0);
    EXPECT_FALSE(dialog->removeButton()->isEnabled());
    // Following is toggled before Cancel so that an unsaved change exists; the file must still
    // match kSample byte for byte.
    dialog->following()->click();

    dialog->cancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(content(), kSample);
}

TEST_F(ApplicationProfilesDialogTest, ABadNameIsRefusedWithAWordAndF1OpensHelp) {
    auto dialog = open();
    EXPECT_FALSE(dialog->message()->isVisibleTo(dialog.get()));
    // The '=' would break the name = profile line format, and the name is refused.
    type(*dialog, QStringLiteral("a=b"), 0);
    dialog->addButton()->click();
    EXPECT_EQ(dialog->rules()->rowCount(), 0);
    EXPECT_TRUE(dialog->message()->isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->message()->text().contains(QStringLiteral("window class")));
    EXPECT_EQ(dialog->message()->accessibleName(), dialog->message()->text());
    EXPECT_EQ(dialog->newApplication()->currentText(), QStringLiteral("a=b")) << "kept to fix";
    // F1 on the dialog calls the help callback once.
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    EXPECT_EQ(helps, 1);
}

TEST_F(ApplicationProfilesDialogTest, ADamagedFileIsSaidAndReplacedOnlyAfterAYes) {
    const std::string damaged = "[rules]\nxclock = 7\n";
    write(damaged);
    {
        auto dialog = open();
        EXPECT_TRUE(dialog->message()->isVisibleTo(dialog.get()));
        EXPECT_TRUE(dialog->message()->text().contains(QStringLiteral("line 2")));
        EXPECT_EQ(dialog->rules()->rowCount(), 0);
        // With no edits OK asks nothing and leaves the damaged file in place.
        dialog->okButton()->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << "nothing edited: nothing to replace";
        EXPECT_TRUE(prompter.questions.empty());
        EXPECT_EQ(content(), damaged);
    }
    auto dialog = open();
    type(*dialog, QStringLiteral("xclock"), 2);
    dialog->addButton()->click();
    // The first question is answered No and the second Yes, so the first OK keeps the dialog open
    // with its edits and the second replaces the file, keeping the old text beside it with a
    // ".damaged" suffix.
    prompter.answers = {false, true};
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible()) << "No: the dialog stays with its edits";
    EXPECT_EQ(content(), damaged);
    dialog->okButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(prompter.questions.size(), 2U);
    EXPECT_EQ(parseApplicationProfiles(content())->rules,
              (std::vector<ApplicationRule>{{"xclock", 2}}));
    EXPECT_EQ(readWholeFile(std::filesystem::path(file()).concat(".damaged")), damaged);
}

TEST_F(ApplicationProfilesDialogTest, AFailedWriteIsReportedAndTheDialogStays) {
    // A plain file named "quillmar" takes the place of the rules folder, so the folder cannot be
    // made and the write fails.
    std::filesystem::create_directories(scratch.path());
    testing::writeFile(scratch.path() / "quillmar", "a file where the folder should be");
    auto dialog = open();
    type(*dialog, QStringLiteral("xclock"), 2);
    dialog->addButton()->click();
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(prompter.messages.size(), 1U);
    // The report names the full path of the rules file, and the edited rule is kept for another
    // try.
    EXPECT_NE(prompter.messages[0].find(file().string()), std::string::npos);
    EXPECT_EQ(dialog->rules()->rowCount(), 1);
}

TEST_F(ApplicationProfilesDialogTest, EveryControlIsNamedInBothLanguagesAndRelabelledAtOnce) {
    write(kSample);
    struct Case {
        std::uint32_t language;
        const char* title;
        const char* firstRuleName;
    };
    const Case cases[] = {
        {kLanguageEnglish, "Application profiles", "Profile for xclock"},
        {kLanguageChinese, "应用程序情景模式", "xclock 的情景模式"},
    };
    // Every focus source is tried in both languages; the note that explains following is shown
    // only when the source is not X11.
    for (const FocusSource source :
         {FocusSource::X11, FocusSource::DesktopScript, FocusSource::None}) {
        overrideLanguage(kLanguageEnglish);
        auto dialog = open(source);
        EXPECT_EQ(dialog->note()->isVisibleTo(dialog.get()), source != FocusSource::X11);
        for (const Case& c : cases) {
            // The language changes while the dialog is open.
            overrideLanguage(c.language);
            // The language is changed while the dialog is open, and onLanguage is called by hand
            // to relabel it at once.
            dialog->onLanguage(languageIndex());
            SCOPED_TRACE(c.title);
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(dialog->ruleProfile(0)->accessibleName(), QString::fromUtf8(c.firstRuleName));
            // kSample gives xclock profile 2, shown as PROFILE_3, and relabelling must not change
            // that choice.
            EXPECT_EQ(dialog->ruleProfile(0)->currentText(), qText(text("PROFILE_3")))
                << "the rule keeps its profile";
            EXPECT_EQ(testing::unnamedVisibleControls(*dialog), std::vector<std::string>{});
            for (QWidget* control : std::initializer_list<QWidget*>{
                     dialog->rules(), dialog->ruleProfile(0), dialog->ruleProfile(1),
                     dialog->removeButton(), dialog->newApplication(), dialog->newProfile(),
                     dialog->addButton(), dialog->defaultProfile(), dialog->following(),
                     dialog->okButton(), dialog->cancelButton()}) {
                EXPECT_FALSE(control->accessibleName().isEmpty())
                    << control->metaObject()->className();
            }
            if (source != FocusSource::X11) {
                EXPECT_EQ(dialog->note()->accessibleName(), dialog->note()->text());
                EXPECT_EQ(dialog->note()->text().toStdString(),
                          dialog->editor().focusNote(languageIndex()));
            }
        }
    }
}

TEST_F(ApplicationProfilesDialogTest, TabGoesFromTheRulesThroughTheFieldsToOkAndCancel) {
    write(kSample);
    auto dialog = open();
    EXPECT_EQ(dialog->focusWidget(), dialog->rules()) << "the dialog opens on its rules";
    const std::vector<QWidget*> wanted{
        dialog->rules(),        dialog->ruleProfile(0),   dialog->ruleProfile(1),
        dialog->removeButton(), dialog->newApplication(), dialog->newProfile(),
        dialog->addButton(),    dialog->defaultProfile(), dialog->following(),
        dialog->okButton(),     dialog->cancelButton()};
    std::vector<QWidget*> chain;
    // Walks the focus chain from the rules table, keeping only the listed controls and each one
    // once, so inner widgets and labels in between are ignored. The walk stops on returning to the
    // start or once all are found, and the order found must be the listed one.
    QWidget* widget = dialog->rules();
    do {
        if (std::find(wanted.begin(), wanted.end(), widget) != wanted.end() &&
            std::find(chain.begin(), chain.end(), widget) == chain.end()) {
            chain.push_back(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != dialog->rules() && chain.size() < wanted.size());
    EXPECT_EQ(chain, wanted);
}

TEST(FocusSourceOfPlatform, FollowsTheQtPlatform) {
    const std::pair<const char*, FocusSource> cases[] = {
        {"xcb", FocusSource::X11},
        {"wayland", FocusSource::DesktopScript},
        {"wayland-egl", FocusSource::DesktopScript},
        {"offscreen", FocusSource::None},
        {"minimal", FocusSource::None},
        {"", FocusSource::None},
    };
    for (const auto& [platform, source] : cases) {
        // An empty or unknown platform name gives None, and both "wayland" and "wayland-egl" give
        // DesktopScript.
        EXPECT_EQ(focusSourceOfPlatform(QString::fromLatin1(platform)), source) << platform;
    }
}

// The entry of Button Menu 1139 opens the dialog as the program wires it (the per-user rules
// file, the offscreen platform: no display to follow), and the menu's language reaches it.
TEST(ApplicationProfilesMenu, OpensTheDialogWhichHearsTheLanguage) {
    testing::AuxDialogWindow w;
    w.create(0);
    // The dialog is installed as the program does it, with an empty second argument, and its menu
    // entry is looked up by command id.
    installApplicationProfilesDialog(*w.window, {});
    const QList<QAction*> actions = w.window->buttonMenu().actions();
    const auto entry = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
        return action->data().toInt() == kCommandApplicationProfiles;
    });
    ASSERT_NE(entry, actions.end());
    EXPECT_EQ((*entry)->text(), QStringLiteral("A&pplication profiles..."));
    // The entry sits right after the export entry in the menu.
    EXPECT_EQ((*std::prev(entry))->data().toInt(), kCommandExport) << "after Back up to file";

    bool opened = false;
    // The body runs while the dialog is open. Language commands sent to the main window reach it,
    // and Cancel closes it, leaving no open dialog of that kind.
    ASSERT_TRUE(w.whileOpen<ApplicationProfilesDialog>(
        kCommandApplicationProfiles, kApplicationProfilesDialog,
        [&](ApplicationProfilesDialog& dialog) {
            opened = true;
            EXPECT_EQ(dialog.editor().file(), applicationProfilesFile());
            EXPECT_EQ(dialog.editor().focusSource(), FocusSource::None);
            EXPECT_TRUE(dialog.note()->text().contains(QStringLiteral("Without a display")));
            w.window->onCommand(kCommandLanguageChinese);
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("应用程序情景模式"));
            w.window->onCommand(kCommandLanguageEnglish);
            dialog.cancelButton()->click();
        }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(w.window->dialogs().openCount(kApplicationProfilesDialog), 0);
}

}  // namespace
}  // namespace quillmar
