// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// `quillmar /Update` seen from outside: real processes on the offscreen platform, each test in a
// sandbox of its own. With a program running, the command reaches it over the single-instance
// channel, the sender ends at once and the running program shows its firmware update dialog;
// with none running, the start becomes the program and opens the dialog once its window exists.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "qt/kit/single_instance.h"
#include "tests/app/process_sandbox.h"

namespace quillmar {
namespace {

using testing::ProcessSandbox;
using testing::Program;

const QString kDialogShown = QStringLiteral("dialog CQuillmar_DlgUpdate");

TEST(UpdateCommand, ParsedInAnyLetterCaseInItsPlace) {
    const CommandLine line = parseCommandLine({"/update", "/Start", "/UPDATE", "--simulate"});
    EXPECT_EQ(line.action, CommandLineAction::Run);
    EXPECT_EQ(line.requests,
              (std::vector<InstanceRequest>{InstanceRequest::Update, InstanceRequest::Start,
                                            InstanceRequest::Update}));
    EXPECT_TRUE(line.simulate);
    EXPECT_TRUE(parseCommandLine({"/Updates"}).requests.empty());
}

TEST(UpdateCommand, TheRunningProgramShowsItsFirmwareUpdateDialog) {
    ProcessSandbox box;
    Program first(box, {QStringLiteral("--simulate"), QStringLiteral("/Start")});
    ASSERT_TRUE(first.waitFor(QStringLiteral("ready"))) << first.errors().toStdString();
    EXPECT_EQ(first.count(kDialogShown), 0);

    // Any letter case; the sender has its answer while the dialog is open and ends with 0.
    Program sender(box, {QStringLiteral("/uPdAtE")});
    EXPECT_EQ(sender.finish(), 0) << sender.errors().toStdString();
    EXPECT_TRUE(first.waitFor(kDialogShown)) << first.errors().toStdString();
    EXPECT_EQ(sender.count(QStringLiteral("ready")), 0) << "the sender opened no window";

    // /Kill cancels the open dialog and ends the program.
    EXPECT_EQ(signalRunningInstance(box.instancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(first.finish(), 0);
    EXPECT_EQ(first.count(kDialogShown), 1);
}

TEST(UpdateCommand, WithNoneRunningTheStartOpensTheDialogOnceItsWindowExists) {
    ProcessSandbox box;
    Program only(box, {QStringLiteral("/Update"), QStringLiteral("--simulate")});
    ASSERT_TRUE(only.waitFor(kDialogShown)) << only.errors().toStdString();
    const QString trace = only.errors();
    EXPECT_LT(trace.indexOf(QStringLiteral("ready")), trace.indexOf(kDialogShown));
    EXPECT_EQ(signalRunningInstance(box.instancePaths(), killSignal()), SignalResult::Handled);
    EXPECT_EQ(only.finish(), 0);
}

TEST(UpdateCommand, IsListedByHelp) {
    ProcessSandbox box;
    Program help(box, {QStringLiteral("--help")});
    EXPECT_EQ(help.finish(), 0);
    EXPECT_TRUE(help.output().contains(QStringLiteral("/Update")));
}

}  // namespace
}  // namespace quillmar
