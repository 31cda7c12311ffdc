// Pieces of quillmar-cli in-process: JSON output, numbers and colours, key names, argument
// parsing and the prompter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/cli_prompter.h"
#include "cli/command_args.h"
#include "cli/json_writer.h"
#include "cli/key_lookup.h"
#include "cli/number_text.h"
#include "tests/cli/json_reader.h"

namespace quillmar::test {
namespace {

// The shipped language files, whatever folder the test runs in.
class CliUnits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* source = std::getenv("QUILLMAR_SOURCE_DIR");
        if (source != nullptr) {
            ::setenv("QUILLMAR_DATA_DIR", (std::string(source) + "/data").c_str(), 1);
        }
    }
};

TEST_F(CliUnits, JsonOutputReadsBackWithTheSameValues) {
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject()
        .key("text")
        .string("quote \" backslash \\ tab \t newline \n bell \x07 \xE4\xB8\xAD")
        .key("bad")
        .string("\xFF\xC3")
        .key("numbers")
        .beginInlineArray()
        .number(-5)
        .number(0)
        .number(4294967295)
        .endArray()
        .key("empty")
        .beginArray()
        .endArray()
        .key("nested")
        .beginArray()
        .beginObject()
        .key("yes")
        .boolean(true)
        .endObject()
        .beginObject()
        .endObject()
        .endArray()
        .endObject()
        .finish();
    const std::optional<JsonValue> value = parseJson(out.str());
    ASSERT_TRUE(value) << out.str();
    EXPECT_EQ((*value)["text"].string,
              "quote \" backslash \\ tab \t newline \n bell \x07 \xE4\xB8\xAD");
    EXPECT_EQ((*value)["bad"].string, "\xEF\xBF\xBD\xEF\xBF\xBD");
    ASSERT_EQ((*value)["numbers"].items.size(), 3u);
    EXPECT_EQ((*value)["numbers"][0].integer(), -5);
    EXPECT_EQ((*value)["numbers"][2].integer(), 4294967295LL);
    EXPECT_TRUE((*value)["empty"].isArray());
    EXPECT_TRUE((*value)["empty"].items.empty());
    EXPECT_TRUE((*value)["nested"][0]["yes"].boolean);
    EXPECT_TRUE((*value)["nested"][1].isObject());
}

TEST_F(CliUnits, JsonQuotingLeavesNoRawControlCharacters) {
    for (int c = 0; c < 0x20; ++c) {
        const std::string quoted = jsonQuoted(std::string(1, static_cast<char>(c)));
        for (const char q : quoted) {
            EXPECT_GE(static_cast<unsigned char>(q), 0x20) << c;
        }
        EXPECT_TRUE(parseJson(quoted)) << c;
    }
    // Overlong forms and surrogates are not valid UTF-8.
    EXPECT_EQ(jsonQuoted("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_EQ(jsonQuoted("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

TEST_F(CliUnits, NumbersAreWholeAndInRange) {
    EXPECT_EQ(parseNumber("0", 0, 3), 0);
    EXPECT_EQ(parseNumber("3", 0, 3), 3);
    EXPECT_EQ(parseNumber("-1", -5, 3), -1);
    for (const char* bad :
         {"", "4", "-1", "+1", " 1", "1 ", "1.0", "0x1", "one", "99999999999999999999"}) {
        EXPECT_FALSE(parseNumber(bad, 0, 3)) << bad;
    }
}

TEST_F(CliUnits, ColoursAreSixHexDigits) {
    EXPECT_EQ(parseColour("FF8000"), (RgbColour{0xFF, 0x80, 0x00}));
    EXPECT_EQ(parseColour("#00ff7f"), (RgbColour{0x00, 0xFF, 0x7F}));
    for (const char* bad : {"", "FFF", "FF80000", "GG0000", "-F0000", "0xFF00", "#"}) {
        EXPECT_FALSE(parseColour(bad)) << bad;
    }
}

TEST_F(CliUnits, KeysAreFoundByTheirEnglishNamesInAnyCase) {
    EXPECT_EQ(keyCodeOfEnglishName("A"), KeyCode{0x01E});
    EXPECT_EQ(keyCodeOfEnglishName("caps lock"), KeyCode{0x03A});
    EXPECT_EQ(keyCodeOfEnglishName("CAPS LOCK"), KeyCode{0x03A});
    EXPECT_EQ(keyCodeOfEnglishName("Num 7"), KeyCode{0x047});
    EXPECT_EQ(keyCodeOfEnglishName("Left mouse button"), kMouseLeft);
    EXPECT_EQ(keyCodeOfEnglishName("Right Shift"), kKeyRightShift);  // the first of two rows
    EXPECT_EQ(keyCodeOfEnglishName("g1"), gKeyCode(1));
    EXPECT_EQ(keyCodeOfEnglishName("G18"), gKeyCode(18));
    for (const char* unknown : {"", "G0", "G19", "Caps", "Capslock", "Unknown key (0)"}) {
        EXPECT_FALSE(keyCodeOfEnglishName(unknown)) << unknown;
    }
}

TEST_F(CliUnits, KeyIndexLabelsNameKeysAndGKeys) {
    EXPECT_EQ(keyIndexLabel(0x3A), "Caps Lock");
    EXPECT_EQ(keyIndexLabel(256), "G1");
    EXPECT_EQ(keyIndexLabel(273), "G18");
}

const CliCommand kTestCommand{"test", "a command for tests", "usage: test\n", nullptr};

TEST_F(CliUnits, CommandArgumentsTakeValuesFlagsAndPositionals) {
    CliOptions options;
    options.arguments = {"file", "--profile", "1", "--key=Caps Lock", "--disable", "--json"};
    CommandArgs args;
    const ArgSyntax syntax{.valueOptions = {"--profile", "--key"},
                           .flags = {"--disable"},
                           .minPositional = 1,
                           .maxPositional = 1};
    EXPECT_FALSE(parseCommandArgs(options, kTestCommand, syntax, args));
    EXPECT_TRUE(options.json);
    EXPECT_EQ(args.positional, std::vector<std::string>{"file"});
    EXPECT_EQ(args.value("--profile"), "1");
    EXPECT_EQ(args.value("--key"), "Caps Lock");
    EXPECT_TRUE(args.has("--disable"));
    EXPECT_FALSE(args.has("--default"));
}

TEST_F(CliUnits, CommandArgumentProblemsAreUsageErrors) {
    const ArgSyntax syntax{
        .valueOptions = {"--profile"}, .flags = {"--disable"}, .maxPositional = 1};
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
    options.arguments = {"--", "--profile"};
    CommandArgs args;
    EXPECT_FALSE(parseCommandArgs(options, kTestCommand, syntax, args));
    EXPECT_EQ(args.positional, std::vector<std::string>{"--profile"});
}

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

    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--lang", "fr"},
                                               {"--lang"},
                                               {"--latency-us", "5"},
                                               {"--simulate", "--latency-us", "-1"}}) {
        EXPECT_FALSE(parseCommandLine(bad, error)) << bad[0];
    }
}

TEST_F(CliUnits, ThePrompterShowsMessagesAndNeverWaits) {
    std::ostringstream err;
    CliPrompter prompter(err);
    prompter.inform("first");
    EXPECT_FALSE(prompter.askYesNo("really?"));
    EXPECT_FALSE(prompter.chooseFileToOpen("*.fwc"));
    EXPECT_FALSE(prompter.chooseFileToSave("*.fwc", "x.fwc"));
    EXPECT_EQ(prompter.messages(), (std::vector<std::string>{"first", "really?"}));
    EXPECT_NE(err.str().find("first"), std::string::npos);
    EXPECT_NE(err.str().find("really?"), std::string::npos);
}

}  // namespace
}  // namespace quillmar::test
