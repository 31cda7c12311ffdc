// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pieces of quillmar-cli in-process: JSON output, numbers and colours, key names, argument
// parsing and the prompter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/cli_json.h"
#include "cli/cli_prompter.h"
#include "cli/command_args.h"
#include "cli/number_text.h"
#include "keys/key_lookup.h"

namespace quillmar::test {
namespace {

// The shipped language files come from the test environment (QUILLMAR_DATA_DIR).
class CliUnits : public ::testing::Test {};

// What printJson wrote, read back.
nlohmann::json printedAndRead(const Json& document, std::string* text = nullptr) {
    // printJson writes to a stream, so the output is caught in a string buffer that can be parsed
    // and, if asked, handed back as raw text.
    std::ostringstream out;
    printJson(out, document);
    if (text != nullptr) {
        *text = out.str();
    }
    // With a null callback and exceptions off, nlohmann returns a discarded value for malformed
    // text instead of throwing, so callers test is_discarded.
    return nlohmann::json::parse(out.str(), nullptr, false);
}

// One document covers escaped quotes and backslashes, raw control bytes, valid multibyte UTF-8,
// invalid bytes, an integer above the 32-bit signed range, an empty array and nested containers.
TEST_F(CliUnits, JsonOutputReadsBackWithTheSameValues) {
    std::string text;
    const nlohmann::json value =
        printedAndRead({{"text", "quote \" backslash \\ tab \t newline \n bell \x07 \xE4\xB8\xAD"},
                        {"bad", "\xFF\xC3"},
                        {"numbers", Json::array({-5, 0, 4294967295LL})},
                        {"empty", Json::array()},
                        {"nested", Json::array({Json{{"yes", true}}, Json::object()})}},
                       &text);
    // Printing the raw text on failure shows the broken output in the test log.
    ASSERT_FALSE(value.is_discarded()) << text;
    EXPECT_EQ(value["text"], "quote \" backslash \\ tab \t newline \n bell \x07 \xE4\xB8\xAD");
    // Each of the two invalid bytes is replaced by its own U+FFFD (EF BF BD), so the pair reads
    // back as two replacement characters.
    EXPECT_EQ(value["bad"], "\xEF\xBF\xBD\xEF\xBF\xBD");
    ASSERT_EQ(value["numbers"].size(), 3u);
    EXPECT_EQ(value["numbers"][0], -5);
    // 4294967295 does not fit a 32-bit signed int, so this checks that the writer keeps wide
    // integers exact.
    EXPECT_EQ(value["numbers"][2], 4294967295LL);
    EXPECT_TRUE(value["empty"].is_array());
    EXPECT_TRUE(value["empty"].empty());
    EXPECT_EQ(value["nested"][0]["yes"], true);
    EXPECT_TRUE(value["nested"][1].is_object());
    // Members in the order written, two spaces per level, a line break at the end.
    EXPECT_EQ(text.rfind("{\n  \"text\": ", 0), 0u) << text;
    EXPECT_LT(text.find("\"bad\""), text.find("\"numbers\""));
    EXPECT_EQ(text.back(), '\n');
}

// Each of the 32 characters below 0x20 is written alone as a string value, and no raw byte below
// 0x20 may reach the output apart from layout newlines.
TEST_F(CliUnits, JsonOutputLeavesNoRawControlCharactersAndNoInvalidUtf8) {
    for (int c = 0; c < 0x20; ++c) {
        std::string text;
        const nlohmann::json value =
            printedAndRead(Json{{"c", std::string(1, static_cast<char>(c))}}, &text);
        text.pop_back();  // the final line break
        for (const char q : text) {
            // A raw newline inside the string would pass this loop, but the read-back below would
            // then fail, because JSON forbids unescaped control characters in strings.
            EXPECT_TRUE(static_cast<unsigned char>(q) >= 0x20 || q == '\n') << c;
        }
        ASSERT_FALSE(value.is_discarded()) << c;
        // Escaping must lose nothing: the same single byte has to come back.
        EXPECT_EQ(value["c"], std::string(1, static_cast<char>(c)));
    }
    // Overlong forms and surrogates are not valid UTF-8.
    EXPECT_EQ(printedAndRead(Json{{"t", "\xC0\xAF"}})["t"], "\xEF\xBF\xBD\xEF\xBF\xBD");
    // A three-byte surrogate form gives three replacement characters, one per byte, not one for
    // the whole sequence.
    EXPECT_EQ(printedAndRead(Json{{"t", "\xED\xA0\x80"}})["t"],
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// parseNumber takes the text and an inclusive minimum and maximum. "0" and "3" pass for 0..3 while
// "4" fails, so both bounds belong to the range.
TEST_F(CliUnits, NumbersAreWholeAndInRange) {
    EXPECT_EQ(parseNumber("0", 0, 3), 0);
    EXPECT_EQ(parseNumber("3", 0, 3), 3);
    // A minus sign is accepted when the range allows negatives. The same "-1" fails below because
    // 0..3 excludes it.
    EXPECT_EQ(parseNumber("-1", -5, 3), -1);
    for (const char* bad :
         {"", "4", "-1", "+1", " 1", "1 ", "1.0", "0x1", "one", "99999999999999999999"}) {
        EXPECT_FALSE(parseNumber(bad, 0, 3)) << bad;
    }
}

TEST_F(CliUnits, ColoursAreSixHexDigits) {
    // Two hex digits per channel in red, green, blue order, so "FF8000" gives 0xFF, 0x80, 0x00.
    EXPECT_EQ(parseColour("FF8000"), (RgbColour{0xFF, 0x80, 0x00}));
    // Lower-case digits and one leading '#' are accepted.
    EXPECT_EQ(parseColour("#00ff7f"), (RgbColour{0x00, 0xFF, 0x7F}));
    // Exactly six hex digits are needed: three or seven fail, as do non-hex letters, a sign, a 0x
    // prefix and a '#' alone.
    for (const char* bad : {"", "FFF", "FF80000", "GG0000", "-F0000", "0xFF00", "#"}) {
        EXPECT_FALSE(parseColour(bad)) << bad;
    }
}

TEST_F(CliUnits, KeysAreFoundByTheirEnglishNamesInAnyCase) {
    // Lookup is by whole name. "Caps" and "Capslock" fail below, so neither a prefix nor a name
    // with its space removed matches.
    EXPECT_EQ(keyCodeOfEnglishName("A"), KeyCode{0x01E});
    EXPECT_EQ(keyCodeOfEnglishName("caps lock"), KeyCode{0x03A});
    EXPECT_EQ(keyCodeOfEnglishName("CAPS LOCK"), KeyCode{0x03A});
    EXPECT_EQ(keyCodeOfEnglishName("Num 7"), KeyCode{0x047});
    EXPECT_EQ(keyCodeOfEnglishName("Left mouse button"), kMouseLeft);
    EXPECT_EQ(keyCodeOfEnglishName("Right Shift"), kKeyRightShift);  // the first of two rows
    // G-keys are "G" plus a number from 1 to 18 in either case. G0 and G19 fall outside and are
    // rejected.
    EXPECT_EQ(keyCodeOfEnglishName("g1"), gKeyCode(1));
    EXPECT_EQ(keyCodeOfEnglishName("G18"), gKeyCode(18));
    // "Unknown key (0)" is rejected, so a label shaped like the one for a nameless code cannot be
    // looked up as a name.
    for (const char* unknown : {"", "G0", "G19", "Caps", "Capslock", "Unknown key (0)"}) {
        EXPECT_FALSE(keyCodeOfEnglishName(unknown)) << unknown;
    }
}

// Below 256 the label is the key's own name. From 256 on it is a G-key counted from 1, so 273
// gives G(273 − 256 + 1) = G18.
TEST_F(CliUnits, KeyIndexLabelsNameKeysAndGKeys) {
    EXPECT_EQ(keyIndexLabel(0x3A), "Caps Lock");
    EXPECT_EQ(keyIndexLabel(256), "G1");
    EXPECT_EQ(keyIndexLabel(273), "G18");
}

// The usage text "usage: test\n" is what the message tests below expect after a missing-value
// error and as the whole help output.
const CliCommand kTestCommand{"test", "a command for tests", "usage: test\n", nullptr};

// parseCommandArgs returns an empty optional when the command may run and an exit code when it
// must stop, so success is checked with EXPECT_FALSE.
TEST_F(CliUnits, CommandArgumentsTakeValuesFlagsAndPositionals) {
    CliOptions options;
    options.arguments = {"file", "--profile", "1", "--key=Caps Lock", "--disable", "--json"};
    CommandArgs args;
    const ArgSyntax syntax{.valueOptions = {"--profile", "--key"},
                           .flags = {"--disable"},
                           .minPositional = 1,
                           .maxPositional = 1};
    EXPECT_FALSE(parseCommandArgs(options, kTestCommand, syntax, args));
    // --json is not in the syntax, yet it is accepted among the command's words and sets
    // options.json.
    EXPECT_TRUE(options.json);
    EXPECT_EQ(args.positional, std::vector<std::string>{"file"});
    // Both the spaced form and the "=" form give a value, and the "=" form keeps the space inside
    // "Caps Lock".
    EXPECT_EQ(args.value("--profile"), "1");
    EXPECT_EQ(args.value("--key"), "Caps Lock");
    EXPECT_TRUE(args.has("--disable"));
    EXPECT_FALSE(args.has("--default"));
}

TEST_F(CliUnits, CommandArgumentProblemsAreUsageErrors) {
    const ArgSyntax syntax{
        .valueOptions = {"--profile"}, .flags = {"--disable"}, .maxPositional = 1};
    // Each of these word lists must give kExitUsage rather than run the command.
    const std::vector<std::vector<std::string>> bad{
        {"--profile"},                         // no value
        {"--profile", "1", "--profile", "2"},  // twice
        {"--disable=yes"},                     // a flag takes no value
        {"--other"},                           // unknown
        {"a", "b"},                            // one positional too many
    };
    for (const auto& words : bad) {
        CliOptions options;
        options.arguments = words;
        CommandArgs args;
        EXPECT_EQ(parseCommandArgs(options, kTestCommand, syntax, args), kExitUsage) << words[0];
    }
    CliOptions options;
    // "--" ends option handling, so a following word that names a value option becomes a
    // positional.
    options.arguments = {"--", "--profile"};
    CommandArgs args;
    EXPECT_FALSE(parseCommandArgs(options, kTestCommand, syntax, args));
    EXPECT_EQ(args.positional, std::vector<std::string>{"--profile"});
}

TEST_F(CliUnits, WordsReachTheCommandAsTyped) {
    // CLI11 would read "[a,b]" as a list and drop the brackets of "[x]".
    const ArgSyntax syntax{.valueOptions = {"--key"}, .maxPositional = 4};
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases{
        {{"[x]", "[a,b]", "a,b"}, {"[x]", "[a,b]", "a,b"}},
        {{"[x]", "--key", "[k]", "--", "[y]", "-z", "--"}, {"[x]", "[y]", "-z", "--"}},
        {{"--", "-1"}, {"-1"}},
    };
    for (const auto& [words, positional] : cases) {
        CliOptions options;
        options.arguments = words;
        CommandArgs args;
        EXPECT_FALSE(parseCommandArgs(options, kTestCommand, syntax, args)) << words[0];
        EXPECT_EQ(args.positional, positional);
    }
}

// Global options are read up to the first plain word, the command. Everything after it, even
// "--x", is left in arguments for the command to parse.
TEST_F(CliUnits, GlobalOptionsAreParsedBeforeTheCommand) {
    std::string error;
    const std::optional<CliOptions> options = parseCommandLine(
        {"--simulate=state", "--lang", "zh", "--json", "--latency-us=1000", "info", "--x"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->session.simulate);
    EXPECT_EQ(options->languageId, 0x040Eu);
    EXPECT_TRUE(options->json);
    EXPECT_EQ(options->session.reportLatency, std::chrono::microseconds(1000));
    EXPECT_EQ(options->command, "info");
    EXPECT_EQ(options->arguments, std::vector<std::string>{"--x"});

    // Rejected: a language other than en or zh, --lang without a value, --latency-us without
    // --simulate, and a negative latency.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--lang", "fr"},
                                               {"--lang"},
                                               {"--latency-us", "5"},
                                               {"--simulate", "--latency-us", "-1"}}) {
        EXPECT_FALSE(parseCommandLine(bad, error)) << bad[0];
    }
}

// The messages of the command line, word for word as the tool has always printed them.
struct MessageCase {
    std::vector<std::string> words;
    std::string message;  // empty: accepted
};

TEST_F(CliUnits, GlobalOptionMessagesStayTheSame) {
    // The cases fix that a value option takes the next word even when it looks like an option
    // ("--model --json"), that parsing stops at the first error (the later "--lang fr" is never
    // reported), and that -h does not stop parsing.
    const std::vector<MessageCase> cases{
        {{"--simulate=", "info"}, "--simulate= needs a state file name"},
        {{"--model"}, "--model needs 0c45:7903 or 320f:505b"},
        {{"--model", "1234:5678", "info"}, "unknown model '1234:5678': use 0c45:7903 or 320f:505b"},
        {{"--model", "--json", "info"}, "unknown model '--json': use 0c45:7903 or 320f:505b"},
        {{"--lang"}, "--lang needs en or zh"},
        {{"--lang=fr", "info"}, "unknown language 'fr': use en or zh"},
        {{"--simulate", "--latency-us", "x", "info"},
         "--latency-us needs a number of microseconds from 0 to 1000000"},
        {{"--latency-us", "5", "info"}, "--latency-us works only with --simulate"},
        {{"--trace"}, "--trace needs a file name"},
        {{"--trace=", "info"}, "--trace needs a file name"},
        {{"--bogus", "info"}, "unknown option '--bogus'"},
        {{"--json", "-x", "info"}, "unknown option '-x'"},
        {{"--lang", "en", "--bogus", "--lang", "fr"}, "unknown option '--bogus'"},
        {{"--simulate", "--model=0c45:7903", "--trace", "t.txt", "-h", "info", "--bogus"}, ""},
        {{}, ""},
    };
    for (const MessageCase& c : cases) {
        std::string error;
        const std::optional<CliOptions> options = parseCommandLine(c.words, error);
        // An empty word list has no first word to label a failure with.
        const std::string first = c.words.empty() ? "(none)" : c.words[0];
        if (c.message.empty()) {
            EXPECT_TRUE(options) << first << ": " << error;
        } else {
            EXPECT_FALSE(options) << first;
            EXPECT_EQ(error, c.message) << first;
        }
    }
    std::string error;
    // A bare second --simulate keeps the file named by the first one instead of clearing it.
    const std::optional<CliOptions> options = parseCommandLine(
        {"--simulate=a.state", "--simulate", "--model=0c45:7903", "-h", "info", "--bogus"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->session.stateFile, std::filesystem::path("a.state"));
    ASSERT_TRUE(options->session.model);
    // For "0c45:7903", the product id stored is the part after the colon.
    EXPECT_EQ(options->session.model->productId, 0x7903);
    // -h before the command sets help, and parsing still goes on to find the command and its
    // words.
    EXPECT_TRUE(options->help);
    EXPECT_EQ(options->command, "info");
    EXPECT_EQ(options->arguments, std::vector<std::string>{"--bogus"});
}

TEST_F(CliUnits, CommandArgumentMessagesStayTheSame) {
    const ArgSyntax syntax{.valueOptions = {"--profile", "--key"},
                           .flags = {"--disable"},
                           .minPositional = 1,
                           .maxPositional = 1};
    // The test only checks how the output starts, so only the first case fixes the blank line and
    // usage text after the message. "--other --help" fails because words are handled in order and
    // the unknown option comes first.
    const std::vector<MessageCase> cases{
        {{"f", "--profile"}, "quillmar-cli test: --profile needs a value\n\nusage: test\n"},
        {{"f", "--profile", "1", "--profile=2"}, "quillmar-cli test: --profile is given twice\n"},
        {{"f", "--disable", "--disable"}, "quillmar-cli test: --disable is given twice\n"},
        {{"f", "--disable=yes"}, "quillmar-cli test: unknown option '--disable=yes'\n"},
        {{"f", "--other"}, "quillmar-cli test: unknown option '--other'\n"},
        {{"f", "-1"}, "quillmar-cli test: unknown option '-1'\n"},
        {{"f", "g"}, "quillmar-cli test: unexpected argument 'g'\n"},
        {{"--disable"}, "quillmar-cli test: missing argument\n"},
        {{"--other", "--help"}, "quillmar-cli test: unknown option '--other'\n"},
        {{"f", "--key", "Caps Lock", "--profile=-1", "--", "-x"},
         "quillmar-cli test: unexpected argument '-x'\n"},
    };
    for (const MessageCase& c : cases) {
        CliOptions options;
        options.arguments = c.words;
        CommandArgs args;
        std::ostringstream err;
        // The messages go to std::cerr, so its buffer is swapped for a string stream and restored
        // before the assertions, so a failing check still prints normally.
        std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
        const std::optional<int> done = parseCommandArgs(options, kTestCommand, syntax, args);
        std::cerr.rdbuf(old);
        EXPECT_EQ(done, kExitUsage) << c.message;
        EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << err.str();
    }
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"--help", "--other"}, {"f", "g", "-h"}, {"-h"}}) {
        CliOptions options;
        options.arguments = words;
        CommandArgs args;
        std::ostringstream out;
        std::streambuf* old = std::cout.rdbuf(out.rdbuf());
        const std::optional<int> done = parseCommandArgs(options, kTestCommand, syntax, args);
        std::cout.rdbuf(old);
        EXPECT_EQ(done, kExitOk) << words[0];
        // Help goes to standard output and is exactly the command's usage text.
        EXPECT_EQ(out.str(), "usage: test\n");
    }
    CliOptions options;
    // "--profile=-1" works where a bare "-1" word would be an unknown option, and "--key" takes
    // "--disable" as its value, so the flag is never set.
    options.arguments = {"f", "--profile=-1", "--key", "--disable"};
    CommandArgs args;
    EXPECT_FALSE(parseCommandArgs(options, kTestCommand, syntax, args));
    EXPECT_EQ(args.value("--profile"), "-1");
    EXPECT_EQ(args.value("--key"), "--disable");  // a value option takes the next word
}

// Every question is answered no and every file dialog gives no file, so a command never blocks on
// input. The text of each message and question is kept in order and also written to the given
// stream.
TEST_F(CliUnits, ThePrompterShowsMessagesAndNeverWaits) {
    std::ostringstream err;
    CliPrompter prompter(err);
    prompter.inform("first");
    EXPECT_FALSE(prompter.askYesNo("really?"));
    EXPECT_FALSE(prompter.chooseFileToOpen("*.fwc"));
    EXPECT_FALSE(prompter.chooseFileToSave("*.fwc", "x.fwc"));
    // The file dialogs add nothing to messages; only the inform and askYesNo texts are kept.
    EXPECT_EQ(prompter.messages(), (std::vector<std::string>{"first", "really?"}));
    EXPECT_NE(err.str().find("first"), std::string::npos);
    EXPECT_NE(err.str().find("really?"), std::string::npos);
}

}  // namespace
}  // namespace quillmar::test
