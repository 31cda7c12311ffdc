// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which way quillmar-cli's keyboard commands go (the running program's D-Bus service or the
// keyboard itself), what the service's errors become, and how ReadInfo's answer is read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_route.h"

namespace quillmar::test {
namespace {

// On a parse failure the non-fatal EXPECT records it and a default CliOptions is returned, so the
// calling test keeps running.
CliOptions parsed(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<CliOptions> options = parseCommandLine(args, error);
    EXPECT_TRUE(options) << error;
    return options.value_or(CliOptions{});
}

// chooseRoute gets a callback that asks the bus whether the service name is owned. The asked flag
// checks that the bus is consulted only when no option already forces the direct route.
TEST(CommandRoute, TheServiceOnlyWhenNothingAsksForTheKeyboardAndTheNameIsOwned) {
    struct Case {
        std::vector<std::string> args;
        bool owned;
        CommandRoute route;
        bool asked;  // whether the bus was asked about the name at all
    };
    // --json and --lang leave the choice to the bus. --direct, --simulate in either form and
    // --trace in either form force Direct, whatever owned says.
    const Case cases[] = {
        {{"profile"}, true, CommandRoute::Service, true},
        {{"profile"}, false, CommandRoute::Direct, true},
        {{"--json", "info"}, true, CommandRoute::Service, true},
        {{"--lang", "zh", "report-rate", "3"}, true, CommandRoute::Service, true},
        {{"--direct", "profile"}, true, CommandRoute::Direct, false},
        {{"--direct", "profile"}, false, CommandRoute::Direct, false},
        {{"--simulate", "profile"}, true, CommandRoute::Direct, false},
        {{"--simulate=keyboard.state", "profile"}, true, CommandRoute::Direct, false},
        {{"--simulate=keyboard.state", "--direct", "info"}, true, CommandRoute::Direct, false},
        {{"--trace", "reports.txt", "lighting"}, true, CommandRoute::Direct, false},
        {{"--trace=reports.txt", "backup", "a.fwc"}, false, CommandRoute::Direct, false},
    };
    for (const Case& c : cases) {
        const CliOptions options = parsed(c.args);
        bool asked = false;
        // The lambda records that it ran and returns the case's ownership answer.
        const CommandRoute route = chooseRoute(options, [&] {
            asked = true;
            return c.owned;
        });
        const std::string line = ::testing::PrintToString(c.args);
        EXPECT_EQ(route, c.route) << line << " owned " << c.owned;
        EXPECT_EQ(asked, c.asked) << line;
    }
}

// A trace stream set in code, with no --trace option, also forces Direct even while the service
// name is owned.
TEST(CommandRoute, ATraceToAStreamNeedsTheKeyboardItself) {
    CliOptions options = parsed({"demo"});
    std::ostringstream trace;
    options.session.traceStream = &trace;
    EXPECT_EQ(chooseRoute(options, [] { return true; }), CommandRoute::Direct);
}

TEST(CommandRoute, DirectIsAGlobalOptionOnly) {
    EXPECT_TRUE(parsed({"--direct", "info"}).direct);
    EXPECT_FALSE(parsed({"info"}).direct);
    // After the command it is the command's word, which the command refuses.
    const CliOptions late = parsed({"info", "--direct"});
    EXPECT_FALSE(late.direct);
    EXPECT_EQ(late.arguments, std::vector<std::string>{"--direct"});
}

// The error name alone decides the code. Only the exact NoKeyboard name gives kExitNoKeyboard, so
// NoKeyboardYet, the standard D-Bus errors and an empty name all give kExitFailed.
TEST(CommandRoute, OnlyNoKeyboardIsExitCode3) {
    struct Case {
        const char* name;
        int exitCode;
    };
    const Case cases[] = {
        {"example.quillmar.Quillmar.Error.NoKeyboard", kExitNoKeyboard},
        {"example.quillmar.Quillmar.Error.Refused", kExitFailed},
        {"example.quillmar.Quillmar.Error.Failed", kExitFailed},
        {"example.quillmar.Quillmar.Error.UnappliedEdits", kExitFailed},
        {"example.quillmar.Quillmar.Error.NoKeyboardYet", kExitFailed},
        {"org.freedesktop.DBus.Error.ServiceUnknown", kExitFailed},
        {"org.freedesktop.DBus.Error.NoReply", kExitFailed},
        {"org.freedesktop.DBus.Error.UnknownMethod", kExitFailed},
        {"", kExitFailed},  // the bus itself went away
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exitCodeOf(ServiceError{c.name, "message"}), c.exitCode) << c.name;
    }
}

// The output is "quillmar-cli <command>: " and the error's message, or the error name when the
// message is empty. The exit code matches exitCodeOf.
TEST(CommandRoute, AServiceFailureIsReportedWithItsMessage) {
    struct Case {
        ServiceError error;
        std::string printed;
        int exitCode;
    };
    const Case cases[] = {
        {{"example.quillmar.Quillmar.Error.NoKeyboard", "no keyboard is connected"},
         "quillmar-cli profile: no keyboard is connected\n",
         kExitNoKeyboard},
        {{"example.quillmar.Quillmar.Error.UnappliedEdits", "Apply the edits first"},
         "quillmar-cli profile: Apply the edits first\n",
         kExitFailed},
        {{"org.freedesktop.DBus.Error.Disconnected", ""},
         "quillmar-cli profile: org.freedesktop.DBus.Error.Disconnected\n",
         kExitFailed},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        const int exitCode = reportServiceFailure("profile", c.error);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
        EXPECT_EQ(exitCode, c.exitCode) << c.error.name;
    }
}

TEST(CommandRoute, ReadInfoBecomesTheSummaryTheDirectPathPrints) {
    // The fourth slot holds out-of-range values: brightness 300, speed -4 and a colour with bits
    // above 24 set.
    ServiceInfo info{.path = "/dev/hidraw3",
                     .activeProfile = 2,
                     .macroSpace = 3968,
                     .effects = {1, 5, 20},
                     .slots = {{1, 24, 2, 255, true, 0x00FF00, 0},
                               {5, 0, 24, 0, false, 0x102030, 3},
                               {20, 12, 7, 0, false, 0xFFFFFF, 9},
                               {1, 300, -4, 255, true, 0xAB000000, 1}}};
    // summaryOf takes the command name so that failures can be reported under it, as the next test
    // shows.
    const std::optional<LightingSummary> summary = summaryOf("info", info);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->activeProfile, 2);
    EXPECT_EQ(summary->macroSpace, 3968);
    EXPECT_EQ(summary->effects, (std::vector<std::uint8_t>{1, 5, 20}));
    struct Expected {
        int effect, brightness, speed, direction;
        bool multicolour;
        const char* colour;
        int reportRate;
    };
    const Expected expected[] = {
        {1, 24, 2, 255, true, "00FF00", 0},
        {5, 0, 24, 0, false, "102030", 3},
        {20, 12, 7, 0, false, "FFFFFF", 3},   // larger rates count as 3, as on the keyboard
        {1, 255, 0, 255, true, "000000", 1},  // out of range: the nearest byte; colour: 24 bits
    };
    // The four expected rows match the four slots, and the next test shows that any other count is
    // refused.
    for (int slot = 0; slot < kLightingSlotCount; ++slot) {
        const LightingRecord& record = summary->records[static_cast<std::size_t>(slot)];
        const Expected& e = expected[slot];
        EXPECT_EQ(record.effectCode, e.effect) << slot;
        EXPECT_EQ(record.brightness, e.brightness) << slot;
        EXPECT_EQ(record.speed, e.speed) << slot;
        EXPECT_EQ(record.direction, e.direction) << slot;
        EXPECT_EQ(record.multicolour, e.multicolour) << slot;
        EXPECT_EQ(colourHex(record.colour), e.colour) << slot;
        EXPECT_EQ(record.reportRate, e.reportRate) << slot;
    }
}

// A slot count of 0, 3 or 5 makes summaryOf return nothing and print a message starting with the
// command name.
TEST(CommandRoute, AnAnswerWithoutFourRecordsIsAFailure) {
    for (const std::size_t count : {0u, 3u, 5u}) {
        ServiceInfo info;
        info.slots.resize(count);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(summaryOf("lighting", info)) << count;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("quillmar-cli lighting: "),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace quillmar::test
