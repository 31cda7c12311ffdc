// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The firmware update dialog (dialog 149) opened by command 32780 and from Button Menu 1139, driven
// by control id against the simulated keyboard and its trace, with the program's own launcher
// (QProcess): programs not fit to start send nothing, an update program is started after exactly
// one boot report, no keyboard keeps the choice, and the backup of the keyboard's configuration.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <fstream>
#include <sstream>

#include "config/instance_ids.h"
#include "config/language.h"
#include "desktop/firmware_update/firmware_update_ids.h"
#include "desktop/main_window/main_window_ids.h"
#include "device/command_set.h"
#include "device/keyboard_events.h"
#include "macros/macro_area.h"
#include "qt/firmware_update/firmware_update_dialog.h"
#include "qt/firmware_update/qt_program_launcher.h"
#include "qt/firmware_update/watched_program_launcher.h"
#include "qt/kit/dialog_ids.h"
#include "store/settings_image.h"
#include "tests/qt/main_window/aux_dialogs_test_support.h"

namespace quillmar {
namespace {

using testing::AuxDialogWindow;
using testing::ScratchFolder;
using testing::waitUntil;

using Dialog = CQuillmar_DlgUpdate;

// An update program that writes, into its working directory, the directory and its argument
// count (renamed into place, so the marker appears whole).
constexpr const char* kMarkerScript =
    "#!/bin/sh\n"
    "{ pwd -P; echo \"$#\"; } > marker.tmp && mv marker.tmp marker\n";

// The mode decides whether the script may run: 0644 leaves it without an execute bit. A failed
// chmod stops only this helper, not the calling test.
void writeProgram(const std::filesystem::path& file, const std::string& text, mode_t mode) {
    testing::writeFile(file, text);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

// Reads the whole file as it is, with no line-ending translation; an absent file gives an empty
// string.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The one boot-mode report: 04 00 00 EE EE 00 00 00 and 56 zero bytes.
Report bootReport() {
    // Value-initialised, so every byte not set here stays zero.
    Report report{};
    report[0] = 0x04;
    report[3] = 0xEE;
    report[4] = 0xEE;
    return report;
}

// The button must exist and be enabled before the click, since a click on a disabled button does
// nothing and would hide the failure.
void click(Dialog& dialog, int id) {
    auto* button = dialog.controlAs<CPngButton>(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

class FirmwareUpdateDialog : public ::testing::Test {
protected:
    // Skin failures are passed to a handler that ignores them; TearDown restores the empty handler
    // and English.
    void SetUp() override {
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
    }
    void TearDown() override {
        CBaseDialog::setSkinFailureHandler({});
        overrideLanguage(kLanguageEnglish);
    }
    // Opens the dialog with command 32780 and runs the body inside it.
    bool whileOpen(const std::function<void(Dialog&)>& body) {
        return w.whileOpen<Dialog>(kCommandFirmwareUpdate, kFirmwareUpdateDialog, body);
    }

    ScratchFolder scratch;
    AuxDialogWindow w;
};

TEST_F(FirmwareUpdateDialog, AProgramNotFitToStartShowsTheMessageAndSendsNothing) {
    w.create(0);
    const std::filesystem::path folder = scratch.path() / "Package";
    writeProgram(folder / "plain", "#!/bin/sh\ntouch marker\n", 0644);
    std::filesystem::create_directories(folder / "a-folder");
    const std::vector<std::optional<std::filesystem::path>> choices = {
        std::nullopt,         // nothing chosen (the file dialog was cancelled)
        folder / "missing",   // no such file
        folder / "a-folder",  // a folder, even one we may enter
        folder / "plain",     // no execute bit
    };
    // The dialog is reopened for each bad choice. The messages are cleared first, so each pass
    // expects exactly one message, and each open takes the one file answer queued for it.
    for (const auto& choice : choices) {
        w.prompter.messages.clear();
        w.files.answers = {choice};
        ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
            click(dialog, kIdUpdateOpen);
            // No choice at all shows an empty path.
            EXPECT_EQ(dialog.shownPath().toStdString(), choice ? choice->string() : "");
            click(dialog, kIdUpdateStart);
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
            // Pending work is let through before the trace and the keyboard's state are checked.
            w.settle();
        }));
        const std::string shown = choice ? choice->string() : "(none)";
        EXPECT_EQ(
            w.prompter.messages,
            std::vector<std::string>{"Please choose an update program that exists and may be run."})
            << shown;
        EXPECT_TRUE(w.keyboard->trace().entries().empty()) << shown;
        EXPECT_FALSE(w.keyboard->inBootMode()) << shown;
        EXPECT_TRUE(w.keyboard->pluggedIn()) << shown;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "marker"));
    // The file dialog started in the program's "Package" folder and offered every file.
    ASSERT_FALSE(w.files.requests.empty());
    EXPECT_EQ(w.files.requests[0].start, w.window->paths().programFolder / "Package");
    EXPECT_EQ(w.files.requests[0].filter, "All files (*)");
    EXPECT_EQ(w.files.requests[0].caption, "Open");
}

TEST_F(FirmwareUpdateDialog, TheUpdateProgramStartsAfterExactlyTheBootReportAndTheDialogCloses) {
    w.create(0);
    const std::filesystem::path folder = scratch.path() / "updates";
    writeProgram(folder / "flash-tool", kMarkerScript, 0755);
    const std::filesystem::path here = std::filesystem::current_path();
    w.files.answers = {folder / "flash-tool"};
    // The Yes answers the boot-mode warning asked after Start.
    w.prompter.answers = {true};  // the boot-mode warning
    bool closedByItself = false;
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
        click(dialog, kIdUpdateOpen);
        // The field is labelled, and shows the chosen program.
        const QString field = dialog.controlAs<QLabel>(kIdUpdatePath)->text();
        EXPECT_TRUE(field.startsWith(QStringLiteral("Update program: "))) << field.toStdString();
        EXPECT_TRUE(field.endsWith(QStringLiteral("flash-tool"))) << field.toStdString();
        click(dialog, kIdUpdateStart);
        EXPECT_EQ(w.prompter.questions, std::vector<std::string>{text("UPDATE_BOOT_WARNING")});
        // Start is disabled right after the click, before the update has finished.
        EXPECT_FALSE(dialog.control(kIdUpdateStart)->isEnabled()) << "one update at a time";
        closedByItself = waitUntil([&] { return !dialog.isVisible(); }, 20000);
    }));
    EXPECT_TRUE(closedByItself);
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(folder / "marker"); }, 20000));
    // Run in its own folder, without arguments; our own folder is unchanged.
    EXPECT_EQ(readText(folder / "marker"), std::filesystem::canonical(folder).string() + "\n0\n");
    EXPECT_EQ(std::filesystem::current_path(), here);

    const std::vector<sim::TraceEntry> trace = w.keyboard->trace().entries();
    // Exactly one entry, the boot report sent; no reply is read after it.
    ASSERT_EQ(trace.size(), 1U) << "one report and no reply read";
    EXPECT_EQ(trace[0].direction, sim::Direction::Sent);
    EXPECT_EQ(trace[0].report, bootReport());
    EXPECT_TRUE(w.keyboard->inBootMode());
    EXPECT_FALSE(w.keyboard->pluggedIn()) << "the keyboard left for its boot loader";
    EXPECT_EQ(w.prompter.messages, std::vector<std::string>{text("UPDATE_STARTED")});
    // The keyboard's leaving is noticed as usual; the choice was forgotten.
    EXPECT_TRUE(waitUntil([&] { return w.state.connectionReported.load() == 0; }, 20000));
    w.files.answers = {};
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
        EXPECT_TRUE(dialog.shownPath().isEmpty());
        EXPECT_EQ(dialog.controlAs<QLabel>(kIdUpdatePath)->text().toStdString(),
                  "Update program: none chosen");
    }));
    // A real keyboard restarts once its boot loader is done; the simulated one when told so,
    // and the window finds it again.
    w.keyboard->restartAfterUpdate();
    // After restartAfterUpdate the window reports a connection again.
    EXPECT_TRUE(waitUntil([&] { return w.state.connectionReported.load() != 0; }, 20000));
}

TEST_F(FirmwareUpdateDialog, TheWatchedLauncherTellsWhenTheUpdateProgramHasEnded) {
    // The script waits for a "go" file, so it cannot end before the test allows it.
    const std::filesystem::path folder = scratch.path() / "watched";
    // Waits until the test lets it end, so "ended" can't come early.
    writeProgram(folder / "flash-tool",
                 "#!/bin/sh\nwhile [ ! -e go ]; do sleep 0.05; done\npwd -P > marker\n", 0755);
    int ended = 0;
    // The callback counts the ends of started programs; it stays at 0 until "go" exists and
    // reaches 1 afterwards.
    WatchedProgramLauncher launcher([&ended] { ++ended; });
    const LaunchResult started = launcher.startDetached({folder / "flash-tool", folder});
    ASSERT_TRUE(started.started) << started.reason;
    QTest::qWait(200);
    EXPECT_EQ(ended, 0) << "still running";
    std::ofstream(folder / "go") << "";
    ASSERT_TRUE(waitUntil([&] { return ended == 1; }, 20000));
    EXPECT_EQ(readText(folder / "marker"), std::filesystem::canonical(folder).string() + "\n");

    // A missing program and a relative name are refused with a reason, and neither counts as an
    // end: ended stays at 1 after the short wait below.
    const LaunchResult missing = launcher.startDetached({folder / "missing", folder});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.reason.empty());
    EXPECT_FALSE(launcher.startDetached({"flash-tool", folder}).started) << "relative: refused";
    QTest::qWait(50);
    EXPECT_EQ(ended, 1);
}

TEST_F(FirmwareUpdateDialog, WithoutAKeyboardNothingStartsAndTheChoiceStays) {
    w.create(0);
    // The keyboard is unplugged and its leaving waited for before the dialog opens.
    w.keyboard->unplug();
    ASSERT_TRUE(waitUntil([&] { return w.state.connectionReported.load() == 0; }, 20000));
    const std::filesystem::path program = scratch.path() / "flash-tool";
    writeProgram(program, kMarkerScript, 0755);
    w.files.answers = {program};
    w.prompter.answers = {true};  // the boot-mode warning
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
        click(dialog, kIdUpdateOpen);
        click(dialog, kIdUpdateStart);
        w.settle();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.shownPath().toStdString(), program.string());
        // Start is enabled again and the chosen path is kept, so the user can retry once the
        // keyboard is back.
        EXPECT_TRUE(dialog.control(kIdUpdateStart)->isEnabled()) << "another try is possible";
    }));
    EXPECT_EQ(w.prompter.messages,
              std::vector<std::string>{"The keyboard could not be put into its boot mode. Please "
                                       "check that it is connected."});
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "marker"));
    // Reopened: the choice is still there.
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
        EXPECT_EQ(dialog.shownPath().toStdString(), program.string());
        // Cancel update forgets it and closes.
        click(dialog, kIdUpdateCancel);
        EXPECT_FALSE(dialog.isVisible());
    }));
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) { EXPECT_TRUE(dialog.shownPath().isEmpty()); }));
}

// Every block gets the same two actions and two cycles, so later checks can compare actions with
// any block built here.
MacroBlock macro(std::uint16_t id, std::u16string name) {
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    block.cycles = 2;
    block.actions = {{30, 0x1E, 0}, {30, 0x1E, 1}};
    return block;
}

TEST_F(FirmwareUpdateDialog, BackupWritesTheKeyboardsConfigurationWithItsTwoMacros) {
    // Two macros in the keyboard's memory before the program sees it.
    sim::FirmwareMemory memory = w.keyboard->memory();
    const MacroArea area = writeMacroArea({macro(1, u"one"), macro(2, u"two")}, true);
    ASSERT_LE(area.size(), memory.macroArea.size());
    std::copy(area.begin(), area.end(), memory.macroArea.begin());
    w.keyboard->setMemory(memory);
    w.create(0);

    // The chosen name has no suffix; the ".fwc" suffix is added to it, as the defaultSuffix of the
    // file request below shows.
    const std::filesystem::path chosen = scratch.path() / "before-update";
    w.files.answers = {chosen};
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
        click(dialog, kIdUpdateBackup);
        w.settle();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.control(kIdUpdateBackup)->isEnabled());
    }));
    const std::filesystem::path file = scratch.path() / "before-update.fwc";
    EXPECT_EQ(w.prompter.messages, std::vector<std::string>{"Backup done."});
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 32832U + 2U * 32512U);
    // The store's own validation gives 1 for the written file, and reading it back finds both
    // macros, with the second one's actions intact.
    EXPECT_EQ(w.window->profileStore()->validateProfileFile(file), 1);
    const std::optional<ImageContent> read = readProfileFile(file);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->macros.size(), 2U);
    EXPECT_EQ(read->macros[1].actions, macro(2, u"").actions);
    ASSERT_EQ(w.files.requests.size(), 1U);
    EXPECT_EQ(w.files.requests[0].defaultSuffix, "fwc");
    // A backup does not put the keyboard into boot mode.
    EXPECT_FALSE(w.keyboard->inBootMode());
}

TEST_F(FirmwareUpdateDialog, AFailedBackupShowsTheMessageAndKeepsTheOldFile) {
    w.create(0);
    const std::filesystem::path old = scratch.path() / "old.fwc";
    testing::writeFile(old, "old backup");
    // A place that cannot be written (its folder is a file), then a keyboard that does not answer
    // the reads: each time the message, and the old file as it was.
    const std::filesystem::path notAFolder = scratch.path() / "plain-file";
    testing::writeFile(notAFolder, "x");
    // Two answers for two backups: the first path lies inside a plain file, the second is the
    // existing old.fwc.
    w.files.answers = {notAFolder / "backup.fwc", old};
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
        click(dialog, kIdUpdateBackup);
        w.settle();
        // Between the two backups, one report is skipped and many replies come back as errors, so
        // the reads for the second backup fail. The plan is cleared before the dialog closes.
        sim::FaultPlan plan;
        plan.skipReports = 1;
        plan.errorReplies = 1000;
        w.keyboard->setFaultPlan(plan);
        click(dialog, kIdUpdateBackup);
        w.settle();
        w.keyboard->setFaultPlan({});
    }));
    EXPECT_EQ(w.prompter.messages,
              (std::vector<std::string>{"The backup failed. Please back up again.",
                                        "The backup failed. Please back up again."}));
    EXPECT_EQ(readText(old), "old backup");
    EXPECT_FALSE(std::filesystem::exists(notAFolder / "backup.fwc"));
    // Only the two files the test made may remain; a temporary file from either failed backup
    // would show here.
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        left.push_back(entry.path().filename());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::filesystem::path>{"old.fwc", "plain-file"}))
        << "no temporary file is left behind";
}

// The menu entry is found by its command id and must be there with its label.
TEST_F(FirmwareUpdateDialog, ButtonMenuOffersItAndTheKeyboardsLeavingCancelsIt) {
    w.create(0);
    QAction* item = nullptr;
    for (QAction* action : w.window->buttonMenu().actions()) {
        if (action->data().toInt() == kCommandFirmwareUpdate) {
            item = action;
        }
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "&Firmware update...");
    bool opened = false;
    bool cancelled = false;
    // The timer fires while trigger is still inside the dialog's run, every 2 ms; the opened flag
    // makes it act only on the first tick that finds the dialog, where it reports the keyboard
    // gone and checks that the dialog closed.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<Dialog*>(w.window->dialogs().openDialog(kFirmwareUpdateDialog));
        if (dialog == nullptr || opened) {
            return;
        }
        opened = true;
        w.window->keyboardDetached();
        cancelled = !dialog->isVisible();
    });
    poll.start(2);
    item->trigger();
    poll.stop();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(w.window->dialogs().openCount(), 0);
}

TEST_F(FirmwareUpdateDialog, AskedForAgainWhileOpenItStaysTheOnlyOne) {
    w.create(0);
    int openWhileAskedAgain = 0;
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
        // The zero-delay timer counts open dialogs of this kind while the second request is being
        // handled. A second dialog, if one had been made, is rejected so the test can go on.
        QTimer::singleShot(0, [&] {
            openWhileAskedAgain = w.window->dialogs().openCount(kFirmwareUpdateDialog);
            QDialog* top = w.window->dialogs().openDialog(kFirmwareUpdateDialog);
            if (top != &dialog) {
                top->reject();  // a second one would end here, so that the test goes on
            }
        });
        w.window->onCommand(kCommandFirmwareUpdate);
        QApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
    }));
    EXPECT_EQ(openWhileAskedAgain, 1);
}

TEST_F(FirmwareUpdateDialog, ControlsAreNamedByWhatTheyDoInTheCurrentLanguage) {
    w.create(0);
    ASSERT_TRUE(whileOpen([&](Dialog& dialog) {
        // Each of the four buttons is named by its action, with the same text shown on it, and is
        // visible; the combo box is hidden and the path label is shown.
        EXPECT_EQ(dialog.resourceNumber(), kUpdateDialogResource);
        const std::pair<int, const char*> english[] = {{kIdUpdateOpen, "Open"},
                                                       {kIdUpdateStart, "Update"},
                                                       {kIdUpdateCancel, "Cancel update"},
                                                       {kIdUpdateBackup, "Backup"}};
        for (const auto& [id, name] : english) {
            EXPECT_EQ(dialog.control(id)->accessibleName(), QString::fromUtf8(name)) << id;
            EXPECT_EQ(dialog.controlAs<CPngButton>(id)->text(), QString::fromUtf8(name)) << id;
            EXPECT_TRUE(dialog.control(id)->isVisible()) << id;
        }
        EXPECT_FALSE(dialog.control(kIdUpdateCombo)->isVisible());
        EXPECT_TRUE(dialog.control(kIdUpdatePath)->isVisible());
        // After switching to Chinese the accessible names and the window title follow at once.
        w.window->onCommand(kCommandLanguageChinese);
        const std::pair<int, const char*> chinese[] = {{kIdUpdateOpen, "打开"},
                                                       {kIdUpdateStart, "更新"},
                                                       {kIdUpdateCancel, "取消更新"},
                                                       {kIdUpdateBackup, "备份"}};
        for (const auto& [id, name] : chinese) {
            EXPECT_EQ(dialog.control(id)->accessibleName(), QString::fromUtf8(name)) << id;
        }
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("固件更新"));
        // Exactly four visible buttons, each with a non-blank accessible name and reachable by
        // Tab.
        int controls = 0;
        for (const auto& [id, widget] : dialog.controls()) {
            if (qobject_cast<QAbstractButton*>(widget) != nullptr && widget->isVisible()) {
                ++controls;
                EXPECT_FALSE(widget->accessibleName().trimmed().isEmpty()) << id;
                EXPECT_NE(widget->focusPolicy() & Qt::TabFocus, 0) << id << " reachable by Tab";
            }
        }
        EXPECT_EQ(controls, 4);
    }));
}

TEST(QtProgramLauncher, StartsByAbsolutePathInItsFolderAndSaysWhyNot) {
    ScratchFolder scratch;
    QtProgramLauncher launcher;
    const std::filesystem::path folder = scratch.path() / "tool";
    writeProgram(folder / "run", kMarkerScript, 0755);
    // The launcher runs the program by its absolute path in the given folder, with no arguments,
    // as the marker shows.
    EXPECT_TRUE(launcher.startDetached({folder / "run", folder}).started);
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(folder / "marker"); }, 20000));
    EXPECT_EQ(readText(folder / "marker"), std::filesystem::canonical(folder).string() + "\n0\n");

    // Executable but no program the system can run, a missing one, a relative name.
    writeProgram(folder / "garbage", "not a program\n", 0755);
    const LaunchResult garbage = launcher.startDetached({folder / "garbage", folder});
    EXPECT_FALSE(garbage.started);
    EXPECT_FALSE(garbage.reason.empty());
    const LaunchResult missing = launcher.startDetached({folder / "missing", folder});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.reason.empty());
    EXPECT_FALSE(launcher.startDetached({"run", folder}).started);
}

}  // namespace
}  // namespace quillmar
