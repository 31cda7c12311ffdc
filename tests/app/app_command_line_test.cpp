// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line of `quillmar`, and how the program answers --help, --version and a wrong
// option without starting anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/app/process_sandbox.h"

namespace quillmar {
namespace {

using Args = std::vector<std::string>;

// Slash requests match in any letter case and are kept in order, repeats included; a plain word
// such as "ignored" is skipped and leaves the action at Run.
TEST(CommandLine, InstanceRequestsInAnyLetterCaseInOrder) {
    const CommandLine line = parseCommandLine({"/START", "ignored", "/kill", "/Start"});
    EXPECT_EQ(line.action, CommandLineAction::Run);
    EXPECT_EQ(line.requests,
              (std::vector<InstanceRequest>{InstanceRequest::Start, InstanceRequest::Kill,
                                            InstanceRequest::Start}));
    EXPECT_FALSE(line.simulate);
}

TEST(CommandLine, SimulateWithAndWithoutAStateFile) {
    EXPECT_TRUE(parseCommandLine({"--simulate"}).simulate);
    EXPECT_FALSE(parseCommandLine({"--simulate"}).simulatorState);
    const CommandLine withFile = parseCommandLine({"--simulate=/tmp/k.state"});
    EXPECT_TRUE(withFile.simulate);
    ASSERT_TRUE(withFile.simulatorState);
    EXPECT_EQ(*withFile.simulatorState, "/tmp/k.state");
    // An empty value after the equals sign gives no state file rather than an error.
    EXPECT_FALSE(parseCommandLine({"--simulate="}).simulatorState);
}

// Each case gives the product id of the model expected, so a later --model overrides an earlier
// one (0x505B wins over 0x7903), and neither the joined form nor the place of --simulate matters.
// A value that is not one of the two listed pairs, such as 1234:5678 or 0C45, is refused with the
// value quoted, and a --model with nothing after it gets its own message.
TEST(CommandLine, ModelOfTheSimulatedKeyboard) {
    struct Case {
        Args args;
        CommandLineAction action;
        std::uint16_t product;  // of the model taken; 0: none
        const char* error;
    };
    const std::vector<Case> cases = {
        {{"--simulate"}, CommandLineAction::Run, 0, ""},
        {{"--simulate", "--model", "0c45:7903"}, CommandLineAction::Run, 0x7903, ""},
        {{"--model=320f:505b", "--simulate=k.state"}, CommandLineAction::Run, 0x505B, ""},
        {{"--model", "0c45:7903", "--model", "320f:505b"}, CommandLineAction::Run, 0x505B, ""},
        {{"--model", "1234:5678"},
         CommandLineAction::UsageError,
         0,
         "unknown model '1234:5678': use 0c45:7903 or 320f:505b"},
        {{"--model=0C45"},
         CommandLineAction::UsageError,
         0,
         "unknown model '0C45': use 0c45:7903 or 320f:505b"},
        {{"--simulate", "--model"},
         CommandLineAction::UsageError,
         0,
         "--model needs 0c45:7903 or 320f:505b"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        // The last argument labels a failing case in the report.
        EXPECT_EQ(line.action, c.action) << c.args.back();
        EXPECT_EQ(line.error, c.error) << c.args.back();
        if (c.product != 0) {
            ASSERT_TRUE(line.simulatorModel) << c.args.back();
            EXPECT_EQ(line.simulatorModel->productId, c.product) << c.args.back();
        } else {
            EXPECT_FALSE(line.simulatorModel) << c.args.back();
        }
    }
    // The usage text names both accepted models.
    EXPECT_NE(usageText().find("--model 0c45:7903|320f:505b"), std::string::npos);
}

TEST(CommandLine, TraceFile) {
    EXPECT_FALSE(parseCommandLine({"--simulate"}).traceFile);
    const CommandLine separate = parseCommandLine({"--trace", "/tmp/reports.txt", "--simulate"});
    ASSERT_TRUE(separate.traceFile);
    EXPECT_EQ(*separate.traceFile, "/tmp/reports.txt");
    EXPECT_TRUE(separate.simulate);
    const CommandLine joined = parseCommandLine({"--trace=r.txt"});
    ASSERT_TRUE(joined.traceFile);
    EXPECT_EQ(*joined.traceFile, "r.txt");
    // A bare --trace at the end and an empty joined value are both usage errors with the same
    // message.
    for (const Args& args : {Args{"--trace"}, Args{"--trace="}}) {
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.action, CommandLineAction::UsageError) << args.back();
        EXPECT_EQ(line.error, "--trace needs a file name") << args.back();
    }
    EXPECT_NE(usageText().find("--trace FILE"), std::string::npos);
}

// Only --help, -h, --version and a bad option decide the action, and the first of them wins:
// "/Kill --help" gives Help because /Kill does not decide, "--version --bogus" gives Version, and
// "--bogus --help" gives an error. Options match exactly, so a change of case or an extra letter
// makes an unknown option, and so does a lone dash.
TEST(CommandLine, TheFirstDecidingArgumentWins) {
    struct Case {
        Args args;
        CommandLineAction action;
    };
    const std::vector<Case> cases = {
        {{"--help"}, CommandLineAction::Help},
        {{"-h"}, CommandLineAction::Help},
        {{"--version"}, CommandLineAction::Version},
        {{"/Kill", "--help"}, CommandLineAction::Help},
        {{"--version", "--bogus"}, CommandLineAction::Version},
        {{"--bogus", "--help"}, CommandLineAction::UsageError},
        {{"-x"}, CommandLineAction::UsageError},
        {{"-"}, CommandLineAction::UsageError},
        {{"--Simulate"}, CommandLineAction::UsageError},
        {{"--simulatex"}, CommandLineAction::UsageError},
        {{"--HELP"}, CommandLineAction::UsageError},
        {{"/Bogus", "plain", ""}, CommandLineAction::Run},  // ignored, as always
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseCommandLine(c.args).action, c.action) << c.args.front();
    }
    // The error quotes the unknown option even when a valid one comes before it.
    const CommandLine bad = parseCommandLine({"--simulate", "--frobnicate"});
    EXPECT_EQ(bad.error, "unknown option '--frobnicate'");
}

// Qt's own options pass with one or two dashes, with the value joined by an equals sign or given
// as the next argument, so the parser has to consume that next argument too.
TEST(CommandLine, QtsOwnOptionsAndTheirValuesPassThrough) {
    const std::vector<Args> accepted = {
        {"-platform", "offscreen"},
        {"--platform", "xcb"},
        {"-platform=offscreen"},
        {"-display", ":1"},
        {"-style", "fusion"},
        {"-session", "1234_abc"},
        {"-reverse"},
        {"-qwindowgeometry", "100x100"},
    };
    for (const Args& args : accepted) {
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.action, CommandLineAction::Run) << args.front() << ": " << line.error;
    }
    // A value that looks like an option belongs to the option before it.
    EXPECT_EQ(parseCommandLine({"-qwindowtitle", "-x-"}).action, CommandLineAction::Run);
    // ... and an option without its value takes nothing more than it is.
    EXPECT_EQ(parseCommandLine({"-reverse=yes"}).action, CommandLineAction::UsageError);
}

// The real program: help and version on standard output with exit 0, a wrong option with the
// usage on standard error and exit 2. None of them starts anything.
TEST(CommandLineProcess, HelpVersionAndAWrongOptionStartNothing) {
    // A null onOutput or onError skips the check of that stream.
    struct Case {
        QStringList args;
        int exitCode;
        const char* onOutput;
        const char* onError;
    };
    // A slash request before --help still gets help, and -v is not a version flag, so it is an
    // unknown option answered with the usage on standard error.
    const std::vector<Case> cases = {
        {{QStringLiteral("--help")}, 0, "usage: quillmar", nullptr},
        {{QStringLiteral("/Kill"), QStringLiteral("--help")},
         0,
         "--simulate[=STATE_FILE]",
         nullptr},
        {{QStringLiteral("--version")}, 0, "quillmar 0.", nullptr},
        {{QStringLiteral("--bogus")}, 2, nullptr, "unknown option '--bogus'"},
        {{QStringLiteral("--simulate"), QStringLiteral("-v")}, 2, nullptr, "usage: quillmar"},
    };
    for (const Case& c : cases) {
        // A fresh sandbox per case keeps each process's lock and socket apart, so the checks below
        // see only what this run left behind.
        testing::ProcessSandbox box;
        testing::Program program(box, c.args);
        EXPECT_EQ(program.finish(), c.exitCode) << c.args.join(' ').toStdString();
        const std::string out = program.output().toStdString();
        const std::string err = program.errors().toStdString();
        // Whichever stream carries the answer, the other one must stay empty.
        if (c.onOutput != nullptr) {
            EXPECT_NE(out.find(c.onOutput), std::string::npos) << out;
            EXPECT_EQ(err, "") << c.args.join(' ').toStdString();
        }
        if (c.onError != nullptr) {
            EXPECT_NE(err.find(c.onError), std::string::npos) << err;
            EXPECT_EQ(out, "") << c.args.join(' ').toStdString();
        }
        // Nothing started: no lock, no socket, no window trace.
        EXPECT_FALSE(std::filesystem::exists(box.instancePaths().lockFile));
        EXPECT_FALSE(std::filesystem::exists(box.instancePaths().socketFile));
        EXPECT_EQ(err.find("quillmar-ui"), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace quillmar
