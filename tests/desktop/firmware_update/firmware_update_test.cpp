// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The firmware update hand-off in its order (program checked, boot mode, program started) and the
// dialog's backup, against the simulated keyboard and its trace.
#include "desktop/firmware_update/firmware_update.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "config/language.h"
#include "tests/desktop/profile_manager/dialog_fixture.h"
#include "tests/support/unprivileged.h"

namespace quillmar {
namespace {

using testing::DialogFixture;
using testing::readBytes;
using testing::RecordingLauncher;
using testing::waitForFile;

// The one boot-mode report: 04 00 00 EE EE 00 00 00 and 56 zero bytes.
Report bootReport() {
    // Value-initialised, so every byte not set here stays zero.
    Report report{};
    report[0] = 0x04;
    report[3] = 0xEE;
    report[4] = 0xEE;
    return report;
}

// The mode is set with chmod after writing, so the umask cannot decide which files are executable.
// A failed chmod ends only this helper, not the calling test.
void writeText(const std::filesystem::path& file, const std::string& text, mode_t mode) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

// Reads the whole file byte for byte; a missing file gives an empty string.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An update program that writes, into its working directory, the directory and its argument
// count (renamed into place, so the marker appears whole).
constexpr const char* kMarkerScript =
    "#!/bin/sh\n"
    "{ pwd -P; echo \"$#\"; } > marker.tmp && mv marker.tmp marker\n";

// Update as the dialog runs it: step 1 on the window thread, the boot-mode job, its completion.
struct UpdateRun {
    bool warned = false;  // the boot-mode warning was asked
    // True once beginUpdate returned a request, meaning the file passed its check and the warning
    // got a yes.
    bool begun = false;
    // enterBootMode's result: 1 when the keyboard went into boot mode, 0 when it could not, as the
    // tests below show.
    int bootResult = 0;
    UpdateFinish finish;
};

// `answer`: what the user says to the boot-mode warning. The warning is taken out of the
// messages (run.warned says whether it came), so they hold what the user was told.
UpdateRun runUpdate(DialogFixture& f, ProgramLauncher& launcher, bool answer = true) {
    UpdateRun run;
    // The answer is queued before beginUpdate, because the warning is asked inside it.
    f.prompter.answers = {answer};
    // Only messages added from here on are searched, so texts left from an earlier step are not
    // taken for the warning.
    const std::size_t before = f.prompter.messages.size();
    const std::optional<LaunchRequest> request = f.update.beginUpdate();
    const auto warning =
        std::find(f.prompter.messages.begin() + static_cast<std::ptrdiff_t>(before),
                  f.prompter.messages.end(), text("UPDATE_BOOT_WARNING"));
    if (warning != f.prompter.messages.end()) {
        run.warned = true;
        // With the warning removed, messages hold only what the user was told, so tests can
        // compare them with an exact list.
        f.prompter.messages.erase(warning);
    }
    // No request means the program was refused or the warning declined; boot mode is then never
    // tried.
    if (!request) {
        return run;
    }
    run.begun = true;
    // Run in line here, between begin and finish, in the order the dialog uses.
    run.bootResult = enterBootMode(f.access);
    // finishUpdate launches only when bootResult says boot mode was entered, and reports whether
    // the dialog should close.
    run.finish = f.update.finishUpdate(run.bootResult, *request, launcher);
    return run;
}

TEST(FirmwareUpdate, AProgramNotFitToStartSendsNothing) {
    DialogFixture probe;
    const std::filesystem::path folder = probe.file("Package");
    writeText(folder / "plain", kMarkerScript, 0644);
    std::filesystem::create_directories(folder / "a folder");
    std::filesystem::create_symlink(folder / "a folder", folder / "link to folder");
    // A link to a nonexistent target, which checkUpdateProgram reports as Missing.
    std::filesystem::create_symlink(folder / "gone", folder / "dangling");

    // Symlinks are followed: the dangling one counts as Missing and the one to a folder as
    // NotRegularFile. plain is a script without execute permission.
    const struct {
        std::filesystem::path path;
        UpdateProgramProblem problem;
    } cases[] = {
        {"", UpdateProgramProblem::NoPath},
        {folder / "missing", UpdateProgramProblem::Missing},
        {folder / "dangling", UpdateProgramProblem::Missing},
        {folder / "a folder", UpdateProgramProblem::NotRegularFile},
        {folder / "link to folder", UpdateProgramProblem::NotRegularFile},
        {folder / "plain", UpdateProgramProblem::NotExecutable},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case, so the trace and messages checked below hold only this
        // case's traffic.
        DialogFixture f;
        EXPECT_EQ(checkUpdateProgram(c.path).problem, c.problem) << c.path;
        RecordingLauncher launcher;
        f.update.choose(c.path);
        const UpdateRun run = runUpdate(f, launcher);
        EXPECT_FALSE(run.begun) << c.path;
        // The file is refused before the warning, so no question is asked about a program that
        // could not run anyway.
        EXPECT_FALSE(run.warned) << "a file not fit to start is refused before the warning";
        EXPECT_EQ(
            f.prompter.messages,
            std::vector<std::string>{"Please choose an update program that exists and may be run."})
            << c.path;
        EXPECT_TRUE(f.link.keyboard.trace().entries().empty()) << c.path;
        EXPECT_FALSE(f.link.keyboard.inBootMode()) << c.path;
        EXPECT_TRUE(f.link.keyboard.pluggedIn()) << c.path;
        EXPECT_TRUE(launcher.requests.empty()) << c.path;
        // The refused path is kept, so the user can fix the file and try again without choosing it
        // anew.
        EXPECT_EQ(f.update.path(), c.path) << "the choice stays for another try";
        EXPECT_FALSE(f.update.updatePending());
    }
    // plain was the only script among the cases and it never ran, so no marker was written.
    EXPECT_FALSE(std::filesystem::exists(folder / "marker"));
}

TEST(FirmwareUpdate, TheProgramStartsAfterTheOneBootReportInItsOwnFolder) {
    DialogFixture f;
    // Blanks and a semicolon in the path: nothing goes through a shell.
    const std::filesystem::path folder = f.file("Package; with blanks");
    const std::filesystem::path program = folder / "update tool";
    writeText(program, kMarkerScript, 0755);
    f.update.choose(program);

    RecordingLauncher launcher;
    const UpdateRun run = runUpdate(f, launcher);
    ASSERT_TRUE(run.begun);
    EXPECT_TRUE(run.warned);
    // 1 is enterBootMode's success; finish then reports boot mode entered, the program started and
    // the dialog to be closed.
    EXPECT_EQ(run.bootResult, 1);
    EXPECT_TRUE(run.finish.bootModeEntered);
    EXPECT_TRUE(run.finish.started);
    EXPECT_TRUE(run.finish.closeDialog);
    // The started message waits for tellStarted, which comes after the dialog has closed.
    EXPECT_TRUE(f.prompter.messages.empty()) << "told once the dialog has closed";
    f.update.tellStarted();
    EXPECT_EQ(f.prompter.messages, std::vector<std::string>{text("UPDATE_STARTED")});
    EXPECT_TRUE(f.update.path().empty()) << "the path is forgotten once handed over";

    const std::vector<sim::TraceEntry> trace = f.link.keyboard.trace().entries();
    // Exactly one sent report and nothing received: after the boot request the keyboard is left
    // alone.
    ASSERT_EQ(trace.size(), 1u) << "one report and no reply read";
    EXPECT_EQ(trace[0].direction, sim::Direction::Sent);
    EXPECT_EQ(trace[0].report, bootReport());
    EXPECT_TRUE(f.link.keyboard.inBootMode());
    EXPECT_FALSE(f.link.keyboard.pluggedIn()) << "the keyboard left for its boot loader";

    ASSERT_EQ(launcher.requests.size(), 1u);
    // The program path as chosen, with its parent folder as working directory.
    EXPECT_EQ(launcher.requests[0], (LaunchRequest{program, folder}));
    ASSERT_TRUE(waitForFile(folder / "marker"));
    // pwd -P prints the resolved folder, hence canonical; 0 is the script's argument count.
    EXPECT_EQ(readText(folder / "marker"), std::filesystem::canonical(folder).string() + "\n0\n")
        << "run in its own folder, with no arguments";
}

TEST(FirmwareUpdate, TheBootModeWarningAnsweredNoSendsNothingAndKeepsTheChoice) {
    DialogFixture f;
    const std::filesystem::path folder = f.file("Package");
    writeText(folder / "update", kMarkerScript, 0755);
    f.update.choose(folder / "update");

    RecordingLauncher launcher;
    // false: the user answers No to the boot-mode warning.
    const UpdateRun run = runUpdate(f, launcher, false);
    EXPECT_TRUE(run.warned);
    EXPECT_FALSE(run.begun);
    EXPECT_TRUE(f.prompter.messages.empty()) << "nothing more is said";
    EXPECT_TRUE(f.link.keyboard.trace().entries().empty());
    EXPECT_FALSE(f.link.keyboard.inBootMode());
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_EQ(f.update.path(), folder / "update");
    // Nothing is queued, so a later beginUpdate is not blocked.
    EXPECT_FALSE(f.update.updatePending());
    // The warning says what happens to the keyboard.
    EXPECT_NE(text("UPDATE_BOOT_WARNING").find("boot mode"), std::string::npos);
}

TEST(FirmwareUpdate, TheSimulatedKeyboardComesBackOnceTheUpdateProgramHasEnded) {
    DialogFixture f;
    const std::filesystem::path folder = f.file("Package");
    writeText(folder / "update", kMarkerScript, 0755);
    f.update.choose(folder / "update");
    RecordingLauncher launcher;
    const UpdateRun run = runUpdate(f, launcher);
    ASSERT_TRUE(run.finish.started);
    ASSERT_TRUE(waitForFile(folder / "marker"));
    EXPECT_FALSE(f.link.keyboard.pluggedIn());
    // What the desktop program does with the simulated keyboard when the program has ended.
    f.link.keyboard.restartAfterUpdate();
    EXPECT_TRUE(f.link.keyboard.pluggedIn());
    EXPECT_FALSE(f.link.keyboard.inBootMode());
}

TEST(FirmwareUpdate, WithoutAKeyboardNothingStartsAndThePathStays) {
    DialogFixture f;
    const std::filesystem::path folder = f.file("Package");
    writeText(folder / "update", kMarkerScript, 0755);
    f.update.choose(folder / "update");
    // Unplugged before the update, so the boot report cannot be delivered.
    f.link.keyboard.unplug();

    RecordingLauncher launcher;
    const UpdateRun run = runUpdate(f, launcher);
    ASSERT_TRUE(run.begun);
    // With 0 from enterBootMode, finish neither launches nor closes the dialog, and it shows the
    // connect message instead.
    EXPECT_EQ(run.bootResult, 0);
    EXPECT_FALSE(run.finish.bootModeEntered);
    EXPECT_FALSE(run.finish.closeDialog);
    EXPECT_EQ(f.prompter.messages,
              std::vector<std::string>{"The keyboard could not be put into its boot mode. Please "
                                       "check that it is connected."});
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_FALSE(f.link.keyboard.inBootMode());
    EXPECT_EQ(f.update.path(), folder / "update");
    // Pending is cleared even after the failure, so the user can try again.
    EXPECT_FALSE(f.update.updatePending()) << "another try is possible";
    EXPECT_FALSE(std::filesystem::exists(folder / "marker"));
}

TEST(FirmwareUpdate, AProgramThatFailsToStartIsReportedWithItsReason) {
    DialogFixture f;
    const std::filesystem::path folder = f.file("Package");
    // Executable, but neither a binary nor a script the kernel can run.
    writeText(folder / "broken", std::string("\x01\x02 not a program", 17), 0755);
    f.update.choose(folder / "broken");

    RecordingLauncher launcher;
    const UpdateRun run = runUpdate(f, launcher);
    // Boot mode is entered first and the start fails afterwards, so the keyboard has already left
    // while no program runs.
    EXPECT_TRUE(run.finish.bootModeEntered);
    EXPECT_FALSE(run.finish.started);
    EXPECT_FALSE(run.finish.closeDialog);
    ASSERT_EQ(launcher.requests.size(), 1u);
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    const std::string& message = f.prompter.messages[0];
    // rfind at position 0 checks that the message begins with this line; the next line is the
    // launcher's reason, here the system text for ENOEXEC.
    EXPECT_EQ(message.rfind("The update program could not be started.\n", 0), 0u) << message;
    EXPECT_NE(message.find(std::strerror(ENOEXEC)), std::string::npos) << message;
    EXPECT_EQ(f.link.keyboard.trace().sent(), std::vector<Report>{bootReport()})
        << "boot mode was entered before the start failed";
    // The path is forgotten once boot mode was entered, even though the start failed.
    EXPECT_TRUE(f.update.path().empty());
}

TEST(FirmwareUpdate, TheLaunchersReasonIsShownAsItCame) {
    DialogFixture f;
    writeText(f.file("Package/update"), kMarkerScript, 0755);
    f.update.choose(f.file("Package/update"));
    RecordingLauncher launcher;
    // failWith makes the recording launcher report this reason without starting the program; it
    // appears unchanged under the fixed first line.
    launcher.failWith = "no such thing";
    runUpdate(f, launcher);
    EXPECT_EQ(f.prompter.messages,
              std::vector<std::string>{"The update program could not be started.\nno such thing"});
    EXPECT_FALSE(std::filesystem::exists(f.file("Package/marker")));
}

TEST(FirmwareUpdate, CancelAndACancelledChoiceForgetTheProgram) {
    DialogFixture f;
    writeText(f.file("Package/update"), kMarkerScript, 0755);
    f.update.choose(f.file("Package/update"));
    // Cancel forgets the chosen program, so the next update is refused as having none.
    f.update.cancelUpdate();
    EXPECT_TRUE(f.update.path().empty());
    RecordingLauncher launcher;
    EXPECT_FALSE(runUpdate(f, launcher).begun);
    EXPECT_EQ(
        f.prompter.messages,
        std::vector<std::string>{"Please choose an update program that exists and may be run."});

    f.update.choose(f.file("Package/update"));
    // A cancelled file dialog passes nullopt, which clears the earlier choice rather than keeping
    // it.
    f.update.choose(std::nullopt);
    EXPECT_TRUE(f.update.path().empty()) << "a cancelled file dialog clears an earlier choice";
    EXPECT_TRUE(f.link.keyboard.trace().entries().empty());
}

TEST(FirmwareUpdate, ASecondUpdateWaitsForTheFirstBootModeJob) {
    DialogFixture f;
    writeText(f.file("Package/update"), kMarkerScript, 0755);
    f.update.choose(f.file("Package/update"));
    // Two yes answers are queued, yet only one question is asked, since the second begin is
    // refused first.
    f.prompter.answers = {true, true};
    const std::optional<LaunchRequest> first = f.update.beginUpdate();
    ASSERT_TRUE(first);
    EXPECT_TRUE(f.update.updatePending());
    EXPECT_FALSE(f.update.beginUpdate()) << "no second boot-mode job while one is queued";
    EXPECT_EQ(f.prompter.messages, std::vector<std::string>{text("UPDATE_BOOT_WARNING")})
        << "asked once, for the first";
    RecordingLauncher launcher;
    launcher.failWith = "not started in this test";
    // Finishing with a failed boot result clears pending without launching.
    f.update.finishUpdate(0, *first, launcher);
    EXPECT_FALSE(f.update.updatePending());
}

TEST(FirmwareUpdate, ARelativePathIsTakenFromTheCurrentFolder) {
    DialogFixture f;
    writeText(f.file("Package/update"), kMarkerScript, 0755);
    const std::filesystem::path here = std::filesystem::current_path();
    // A path relative to the process's current folder; the check must resolve it to the same
    // absolute program and folder.
    const std::filesystem::path relative = f.file("Package/update").lexically_relative(here);
    const UpdateProgramCheck check = checkUpdateProgram(relative);
    ASSERT_EQ(check.problem, UpdateProgramProblem::None);
    EXPECT_EQ(check.request.program, f.file("Package/update"));
    EXPECT_EQ(check.request.workingDirectory, f.file("Package"));
    EXPECT_EQ(std::filesystem::current_path(), here);
    // packageFolder gives the Package subfolder of the program folder.
    EXPECT_EQ(packageFolder(f.programFolder()), f.programFolder() / "Package");
}

// A macro with two actions and two cycles; after the backup only its actions are compared.
MacroBlock macro(std::uint16_t id, std::u16string name) {
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    block.cycles = 2;
    block.actions = {{30, 0x1E, 0}, {30, 0x1E, 1}};
    return block;
}

TEST(FirmwareUpdate, BackupWritesTheKeyboardsConfigurationReadNow) {
    DialogFixture f;
    {
        // A separate image writes two macros straight to the keyboard. f.store's own image never
        // holds them, so the backup can only find them by reading the keyboard.
        SettingsImage other;
        other.content().macros = {macro(1, u"one"), macro(2, u"two")};
        WorkingCopy copy;
        ASSERT_TRUE(writeToKeyboard(other, copy, f.access, f.prompter, true));
    }
    // Cleared so the check at the end sees only the backup's traffic.
    f.link.keyboard.trace().clear();
    // A small existing file at the target, which the backup must replace.
    testing::writeBytes(f.file("backup.fwc"), {1, 2, 3});

    // A name without an extension gets .fwc; keep.bin at the end keeps its own.
    const std::filesystem::path target = FirmwareUpdate::backupTarget(f.file("backup"));
    EXPECT_EQ(target, f.file("backup.fwc"));
    // backupDone shows the outcome and returns whether the backup was written.
    EXPECT_TRUE(f.update.backupDone(backupKeyboardConfiguration(f.store, target)));
    EXPECT_EQ(f.prompter.messages, std::vector<std::string>{"Backup done."});
    EXPECT_EQ(readBytes(target).size(), 32832u + 2u * 32512u);
    // validateProfileFile returns 1 for a file it accepts.
    EXPECT_EQ(f.store.validateProfileFile(target), 1);
    const std::optional<ImageContent> read = readProfileFile(target);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->macros.size(), 2u);
    // Names are passed empty because only the actions are compared.
    EXPECT_EQ(read->macros[0].actions, macro(1, u"").actions);
    EXPECT_EQ(read->macros[1].actions, macro(2, u"").actions);
    EXPECT_FALSE(f.link.keyboard.trace().sent().empty()) << "the keyboard was read";
    EXPECT_EQ(FirmwareUpdate::backupTarget(f.file("keep.bin")), f.file("keep.bin"));
}

TEST(FirmwareUpdate, AFailedBackupKeepsTheOldFile) {
    DialogFixture f;
    const std::vector<std::uint8_t> old{9, 8, 7, 6};
    testing::writeBytes(f.file("old.fwc"), old);
    // Without a keyboard nothing can be read, so the backup fails.
    f.link.keyboard.unplug();
    EXPECT_FALSE(f.update.backupDone(backupKeyboardConfiguration(f.store, f.file("old.fwc"))));
    EXPECT_EQ(f.prompter.messages,
              std::vector<std::string>{"The backup failed. Please back up again."});
    EXPECT_EQ(readBytes(f.file("old.fwc")), old);
}

TEST(FirmwareUpdate, ABackupIntoAFolderWithoutWritePermissionKeepsTheOldFile) {
    testing::TempFolder temp;
    const std::filesystem::path locked = temp.path() / "locked";
    std::filesystem::create_directories(locked);
    const std::vector<std::uint8_t> old{9, 8, 7, 6};
    testing::writeBytes(locked / "old.fwc", old);
    // The file itself stays writable; only the folder is made read-only, so nothing new can be
    // created beside it.
    ASSERT_EQ(::chmod((locked / "old.fwc").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    // Root ignores file permissions, so the folder is handed to an unprivileged user and the
    // backup runs as that user.
    ASSERT_TRUE(testing::handToUnprivilegedUser(temp.path()));
    // Makes the child's messages English, to match expected below.
    testing::EnglishTexts english;

    // The keyboard and the store are made in the child: nothing of them is shared.
    const std::string expected = "failed|The backup failed. Please back up again.";
    // The lambda runs in a child process as the unprivileged user; its bool return becomes
    // outcome.result.
    const testing::UnprivilegedRun outcome = testing::runUnprivileged([&] {
        testing::SimLink link;
        DirectKeyboardAccess access(link.commands, link.connection);
        access.readConnectInfo();
        testing::ScriptedPrompter prompter;
        SettingsImage settings;
        WorkingCopy copy;
        ProfileStore store(settings, copy, access, prompter, temp.path() / "program");
        FirmwareUpdate update(prompter);
        const bool written =
            update.backupDone(backupKeyboardConfiguration(store, locked / "old.fwc"));
        std::string out = written ? "written" : "failed";
        for (const std::string& message : prompter.messages) {
            out += "|" + message;
        }
        // Compared in the child (it has no GoogleTest), printed when it differs.
        if (out != expected) {
            std::fprintf(stderr, "the child saw: %s\n", out.c_str());
        }
        return out == expected;
    });
    // finished is false when the child could not run to its end, and problem then says why.
    ASSERT_TRUE(outcome.finished) << outcome.problem;
    EXPECT_TRUE(outcome.result) << "expected " << expected << " (what the child saw is above)";
    EXPECT_EQ(readBytes(locked / "old.fwc"), old);
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(locked)) {
        left.push_back(entry.path());
    }
    // Only the old file remains: the failed backup left no temporary or partial file in the
    // folder.
    EXPECT_EQ(left, std::vector<std::filesystem::path>{locked / "old.fwc"});
    ::chmod(locked.c_str(), 0755);  // so the folder can be removed by a user who is not root
}

}  // namespace
}  // namespace quillmar
