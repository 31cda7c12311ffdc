// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar-cli run as a process against the simulated keyboard, whose memories persist in a
// state file between the runs of one test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "device/command_set.h"
#include "device/keyboard_models.h"
#include "keys/key_code.h"
#include "keys/key_table_entry.h"
#include "sim/state_file.h"
#include "store/image_format.h"
#include "store/settings_image.h"
#include "tests/cli/cli_process.h"
#include "tests/store/crafted_profile_files.h"

namespace quillmar::test {
namespace {

// Key codes for the keys the tests assign. keyIndexOf turns each code into the record index used
// in a profile block, and heldEntry looks each code up in the default key table to find its
// position on the keyboard.
constexpr KeyCode kKeyA = 0x01E;
constexpr KeyCode kKeyCapsLock = 0x03A;
constexpr KeyCode kKeyEsc = 0x001;
constexpr KeyCode kKeyF1 = 0x03B;
constexpr KeyCode kKeyTab = 0x00F;
constexpr KeyCode kKeyLeftCtrl = 0x01D;
constexpr KeyCode kKeySpace = 0x039;

// Texts the tool must print, written out as the language files have them.
constexpr std::string_view kRefusedEnglish = "The settings could not be restored from this file.";
// MessagesFollowTheChosenLanguage expects this text in a refusal under --lang zh, and expects the
// English refusal to be absent from it.
constexpr std::string_view kRefusedChinese = "无法从该文件还原设置。";
// Only ever searched for to prove it is absent: a file shorter than the image is refused on its
// size, before any format message.
constexpr std::string_view kFormatErrorEnglish = "is not a valid Tarnel TK7400QX settings file.";
// Expected on standard error when the macros of a file exceed the keyboard's macro memory; the
// trace then holds reads only.
constexpr std::string_view kMacrosTooLongEnglish =
    "The macros do not fit in the keyboard's memory. Please shorten or delete some macros. "
    "Nothing was sent to the keyboard.";
// The name of effect 1, which every factory profile has. `lighting` prints it in whichever
// language was chosen.
constexpr std::string_view kEffect1English = "Wave";
// Must appear in the `lighting` output under --lang zh, while kEffect1English must not.
constexpr std::string_view kEffect1Chinese = "波浪";
// The effect list printed by plain `info` must contain this name.
constexpr std::string_view kEffect5English = "Breathing";

// The trunc flag replaces any earlier file of the same name. The damage loop relies on this, since
// it writes bad.fwc afresh for each case.
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Builds a macro block from its parts. Each action is written as {delay, key, state}: the show
// test reads the third action of "Hello" back as delay 30, key A, state 1.
MacroBlock macro(std::uint16_t identifier, std::u16string name, std::uint8_t cycles,
                 std::vector<MacroAction> actions) {
    // A default-constructed block, so any field not set here keeps its default.
    MacroBlock block;
    block.identifier = identifier;
    block.name = std::move(name);
    block.cycles = cycles;
    block.actions = std::move(actions);
    return block;
}

// A key function record with only its type and value set.
KeyFunctionRecord record(KeyFunctionType type, std::int32_t value) {
    KeyFunctionRecord r;
    r.type = type;
    r.value = value;
    return r;
}

// A configuration the keyboard can hold exactly: assignments of every kind it stores in all
// three profiles, and two macros whose delays are whole 10 ms steps.
ImageContent sampleConfiguration() {
    // Starts from the default content, so every record not set below stays at its default. The
    // show test depends on this: it expects four entries in profile 0 and an empty profile 3.
    ImageContent content = defaultImageContent();
    // Macro 1 presses 0x02A (the code --single "Left Shift" gives in the assign cases), presses
    // and releases A, then releases 0x02A. Its delays are 10 to 40 and its cycle count is 3, which
    // the show test reads back.
    content.macros.push_back(macro(1, u"Hello", 3,
                                   {{10, 0x02A, kMacroPress},
                                    {20, kKeyA, kMacroPress},
                                    {30, kKeyA, kMacroRelease},
                                    {40, 0x02A, kMacroRelease}}));
    // Macro 2 is the one profile 1's Tab names, and the one --macro 2 names in the assign cases.
    content.macros.push_back(macro(2, u"Two", 1, {{100, kKeySpace, kMacroPress}}));
    // Profile 0: Caps Lock sends A, Esc is disabled, and F1 gets a media function.
    content.setRecord(0, keyIndexOf(kKeyCapsLock), record(KeyFunctionType::SingleKey, kKeyA));
    content.setRecord(0, keyIndexOf(kKeyEsc), record(KeyFunctionType::Disabled, 0));
    content.setRecord(0, keyIndexOf(kKeyF1), record(KeyFunctionType::Media, 6));
    // Profile 1: Tab runs macro 2, and Caps Lock becomes the left mouse button.
    content.setRecord(1, keyIndexOf(kKeyTab), record(KeyFunctionType::Macro, 2));
    content.setRecord(1, keyIndexOf(kKeyCapsLock), record(KeyFunctionType::SingleKey, kMouseLeft));
    // Profile 2 uses the remaining kinds: a function key, stop-macro, and a single key. Profile 3
    // keeps its defaults.
    content.setRecord(2, keyIndexOf(kKeyLeftCtrl), record(KeyFunctionType::FunctionKey, 1));
    content.setRecord(2, keyIndexOf(kKeyF1), record(KeyFunctionType::StopMacro, 0));
    content.setRecord(2, keyIndexOf(kKeyCapsLock), record(KeyFunctionType::SingleKey, 0x02A));
    return content;
}

// Each call encodes a fresh copy, so every damage case starts from an undamaged file.
std::vector<std::uint8_t> sampleFile() {
    ImageContent content = sampleConfiguration();
    return encodeProfileFile(content);
}

// The parameter is the model's "vendor:product" text. It is passed to --model and also picks the
// KeyboardModel the state file is read with.
class CliTest : public ::testing::TestWithParam<const char*> {
protected:
    // The simulated keyboard of this test, in English.
    CliRun cli(std::vector<std::string> args) {
        // Global options go before the command: the English language, the state file inside this
        // test's home, and the model. This way every call within one test talks to the same
        // simulated keyboard.
        std::vector<std::string> all{"--lang", "en", "--simulate=" + state().string(), "--model",
                                     model()};
        all.insert(all.end(), args.begin(), args.end());
        return runCli(home_.path(), all);
    }

    std::string model() const { return GetParam(); }
    // Any parameter other than "0c45:7903" is treated as kModel505B.
    KeyboardModel keyboardModel() const { return model() == "0c45:7903" ? kModel7903 : kModel505B; }
    std::filesystem::path state() const { return home_ / "keyboard.state"; }
    std::filesystem::path file(const std::string& name) const { return home_ / name; }
    const std::filesystem::path& home() const { return home_.path(); }

    // Records a failure when the exit code is not 0 or when the output is not JSON. parse is
    // called without exceptions, and on bad input an empty object is returned in place of the
    // discarded value.
    nlohmann::json json(const CliRun& run) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        nlohmann::json value = nlohmann::json::parse(run.out, nullptr, false);
        EXPECT_FALSE(value.is_discarded()) << "not JSON: " << run.out;
        return value.is_discarded() ? nlohmann::json::object() : value;
    }

    // The key table entry the keyboard holds for a key in a profile, found through the position
    // the default key table gives the key.
    std::optional<KeyTableEntry> heldEntry(int profile, KeyCode key) {
        // No state file yet: nothing was written, the keyboard is as it left the factory.
        const sim::LoadedState loaded = sim::loadStateFile(state(), keyboardModel());
        // An error text means the state file exists but could not be loaded. An absent file is not
        // an error.
        if (!loaded.error.empty()) {
            ADD_FAILURE() << "state file: " << loaded.error;
            return std::nullopt;
        }
        // With no memory loaded, the factory memory of the model stands in, which matches a
        // keyboard that was never written.
        const sim::FirmwareMemory memory =
            loaded.memory.value_or(sim::factoryMemory(keyboardModel()));
        // keyTables holds the profiles back to back, keyTableSize bytes each. Profile 1's table
        // therefore starts at byte keyTableSize.
        const auto size = static_cast<std::size_t>(keyboardModel().keyTableSize);
        const std::span<const std::uint8_t> defaults(memory.defaultKeyTable);
        const std::span<const std::uint8_t> table =
            std::span<const std::uint8_t>(memory.keyTables)
                .subspan(static_cast<std::size_t>(profile) * size, size);
        // The default key table maps each position to a key code. The first position whose code
        // matches gives the position to read from the profile's table.
        for (int position = 0; position < keyboardModel().keyPositions; ++position) {
            if (keyCodeOfEntry(keyTableEntryAt(defaults, position)) == key) {
                return keyTableEntryAt(table, position);
            }
        }
        // Reached only when no position in the default table carries the key code.
        ADD_FAILURE() << "no position holds key " << key;
        return std::nullopt;
    }

private:
    // Each test gets its own CliTest object. Its home folder, and the state file inside it,
    // therefore start out empty for every test.
    TempFolder home_;
};

// Runs every TEST_P once for each controller, named Model505B and Model7903 instead of by their
// parameter text.
INSTANTIATE_TEST_SUITE_P(BothControllers, CliTest, ::testing::Values("320f:505b", "0c45:7903"),
                         [](const auto& param) {
                             return std::string(param.param) == "0c45:7903" ? "Model7903"
                                                                            : "Model505B";
                         });

// A restore followed by a backup must return every record of the three blocks and both macros
// unchanged.
TEST_P(CliTest, RestoreThenBackupGivesBackEverythingTheKeyboardHolds) {
    writeBytes(file("sample.fwc"), sampleFile());
    // This is the first run in the test, so the simulated keyboard starts from factory memory.
    const CliRun restore = cli({"restore", file("sample.fwc").string()});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;

    const CliRun backup = cli({"backup", file("backup.fwc").string()});
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    const std::optional<ImageContent> read = readProfileFile(file("backup.fwc"));
    ASSERT_TRUE(read);
    const ImageContent expected = sampleConfiguration();
    // Blocks 0 to 2 are compared record by record, and the key index is printed on any mismatch.
    for (std::size_t block = 0; block < 3; ++block) {
        for (std::size_t key = 0; key < kKeyFunctionRecordsPerBlock; ++key) {
            const KeyFunctionRecord want = expected.record(block, key);
            const KeyFunctionRecord got = read->record(block, key);
            EXPECT_EQ(got.type, want.type) << "block " << block << " key " << key;
            EXPECT_EQ(got.value, want.value) << "block " << block << " key " << key;
        }
    }
    // Macros are compared whole, so names, cycle counts and delays must all survive the round
    // trip.
    EXPECT_EQ(read->macros, expected.macros);

    // The backup restored to a second keyboard and backed up again gives the same bytes.
    const CliRun second =
        runCli(home(), {"--lang", "en", "--simulate=" + file("second.state").string(), "--model",
                        model(), "restore", file("backup.fwc").string()});
    // The second keyboard uses its own state file, second.state, so the first keyboard's memory
    // plays no part in it.
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const CliRun again =
        runCli(home(), {"--lang", "en", "--simulate=" + file("second.state").string(), "--model",
                        model(), "backup", file("again.fwc").string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Byte equality shows that the backup depends only on what the keyboard holds, not on how it
    // was filled.
    EXPECT_EQ(readFile(file("again.fwc")), readFile(file("backup.fwc")));
}

// A backup of a never-written keyboard has the image size exactly: no macro blocks follow the
// image.
TEST_P(CliTest, BackupOfAFactoryKeyboardIsAnImageWithoutMacros) {
    const CliRun backup = cli({"backup", file("factory.fwc").string(), "--json"});
    nlohmann::json result = json(backup);
    // bytes is compared to kImageSize, and macros to zero.
    EXPECT_EQ(result["bytes"].get<long long>(), static_cast<long long>(kImageSize));
    EXPECT_EQ(result["macros"].get<long long>(), 0);
    EXPECT_EQ(std::filesystem::file_size(file("factory.fwc")), kImageSize);
    // The tool's own check must accept the file its backup produced.
    EXPECT_EQ(cli({"check", file("factory.fwc").string()}).exitCode, 0);
}

TEST_P(CliTest, AssignThenRestoreChangesTheKeyTableTheKeyboardHolds) {
    // The backup gives a file that matches the keyboard, and it also creates the state file that
    // heldEntry reads.
    ASSERT_EQ(cli({"backup", file("mine.fwc").string()}).exitCode, 0);
    // Before the assignment, profile 1's Caps Lock holds a keyboard entry carrying its own usage.
    const std::optional<KeyTableEntry> before = heldEntry(1, kKeyCapsLock);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->kind, kEntryKeyboard);
    EXPECT_EQ(before->b, 0x39);  // Caps Lock's own usage

    // The key name is written in mixed case, "caps LOCK". The output must still show the key as
    // "Caps Lock", so name matching ignores case.
    const CliRun assign = cli({"assign", file("mine.fwc").string(), "--profile", "1", "--key",
                               "caps LOCK", "--single", "a"});
    ASSERT_EQ(assign.exitCode, 0) << assign.err;
    EXPECT_NE(assign.out.find("Caps Lock"), std::string::npos) << assign.out;
    // Only the file changed so far.
    EXPECT_EQ(*heldEntry(1, kKeyCapsLock), *before);

    // Only the restore carries the edited file to the keyboard.
    const CliRun restore = cli({"restore", file("mine.fwc").string()});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    // Profile 1 now holds the keyboard entry for A. Profiles 0 and 2 keep their entries, because
    // assign changed one record only.
    EXPECT_EQ(*heldEntry(1, kKeyCapsLock), (KeyTableEntry{kEntryKeyboard, kKeyboardUsage, 0x04}));
    EXPECT_EQ(*heldEntry(0, kKeyCapsLock), *before);
    EXPECT_EQ(*heldEntry(2, kKeyCapsLock), *before);
}

// Each action of assign, the record it leaves in the file and the entry the keyboard then holds.
struct AssignCase {
    // The assign options after --key, for example {"--media", "6"}.
    std::vector<std::string> action;
    // The record type assign must leave in the file.
    KeyFunctionType type;
    std::int32_t value;
    // The key table entry expected in profile 2 at F1's position after the file is restored.
    KeyTableEntry held;
};

// Each case assigns F1 in profile 2 and then restores. The sample already gives F1 a stop-macro
// record there, so even the first case is a change.
TEST_P(CliTest, EveryAssignActionReachesTheKeyboard) {
    const std::vector<AssignCase> cases{
        {{"--single", "Left Shift"}, KeyFunctionType::SingleKey, 0x02A, {2, 1, 0x02}},
        {{"--mouse", "wheel-down"}, KeyFunctionType::SingleKey, kWheelDown, {1, 5, 0xFF}},
        {{"--mouse", "middle"}, KeyFunctionType::SingleKey, kMouseMiddle, {1, 1, 0x04}},
        {{"--media", "6"}, KeyFunctionType::Media, 6, {3, 0xE9, 0x00}},
        {{"--function", "10"}, KeyFunctionType::FunctionKey, 10, {5, 5, 10}},
        {{"--macro", "2"}, KeyFunctionType::Macro, 2, {5, 1, 1}},
        {{"--disable"}, KeyFunctionType::Disabled, 0, {0, 0, 0}},
        {{"--default"}, KeyFunctionType::Default, 0, {2, 2, 0x3A}},
    };
    // The file is written once. Every case edits it in place, so each case overwrites the record
    // the previous case left.
    writeBytes(file("edit.fwc"), sampleFile());
    for (const AssignCase& c : cases) {
        std::vector<std::string> args{
            "assign", file("edit.fwc").string(), "--profile", "2", "--key", "F1"};
        args.insert(args.end(), c.action.begin(), c.action.end());
        const CliRun assign = cli(args);
        // The ASSERT ends the loop at the first failing case, so a broken file never reaches the
        // next restore.
        ASSERT_EQ(assign.exitCode, 0) << c.action[0] << ": " << assign.err;
        const std::optional<ImageContent> content = readProfileFile(file("edit.fwc"));
        ASSERT_TRUE(content);
        const KeyFunctionRecord r = content->record(2, keyIndexOf(kKeyF1));
        EXPECT_EQ(r.type, c.type) << c.action[0];
        EXPECT_EQ(r.value, c.value) << c.action[0];
        // The restore sends the whole edited file. Only F1's entry in profile 2 is checked
        // afterwards.
        ASSERT_EQ(cli({"restore", file("edit.fwc").string()}).exitCode, 0) << c.action[0];
        EXPECT_EQ(*heldEntry(2, kKeyF1), c.held) << c.action[0];
    }
}

TEST_P(CliTest, AssignRefusesAMacroTheFileDoesNotHaveAndLeavesTheFile) {
    // The sample holds macros 1 and 2 only, so identifier 7 names nothing.
    writeBytes(file("edit.fwc"), sampleFile());
    const std::string before = readFile(file("edit.fwc"));
    const CliRun assign = cli(
        {"assign", file("edit.fwc").string(), "--profile", "0", "--key", "Esc", "--macro", "7"});
    // Exit code 1, not 2: the arguments are well formed, but the request cannot be met.
    EXPECT_EQ(assign.exitCode, 1);
    EXPECT_NE(assign.err.find("no macro with identifier 7"), std::string::npos) << assign.err;
    // The refusal must leave every byte of the file as it was.
    EXPECT_EQ(readFile(file("edit.fwc")), before);
}

// A damaged header and the check named in the refusal. The checksum is made right again
// unless it is the damage.
struct Damage {
    // The check name that `check --json` reports, and whose first four characters the restore
    // refusal must contain.
    std::string check;
    // Alters the bytes of an undamaged sample file.
    std::function<void(std::vector<std::uint8_t>&)> apply;
};

TEST_P(CliTest, ARefusedFileSendsNothingAndNamesTheFailedCheck) {
    // Running `profile` makes the state file exist, so stateBefore has something to compare later.
    ASSERT_EQ(cli({"profile"}).exitCode, 0);  // the state file exists from here on
    const std::string stateBefore = readFile(state());
    // Makes a damage that writes one 16-bit value at one byte offset, through the same writeU16
    // used elsewhere.
    const auto set16 = [](std::size_t offset, std::uint16_t value) {
        return [=](std::vector<std::uint8_t>& bytes) { writeU16(bytes, offset, value); };
    };
    // Each entry damages one field and names the check that must catch it. "constants" appears
    // twice, once for each of two fields.
    const std::vector<Damage> damages{
        {"magic", set16(0, 0x4447)},
        {"header_length", set16(2, 33)},
        {"constants", set16(4, 4)},
        {"constants", set16(6, 0)},
        {"total", [](auto& bytes) { writeU32(bytes, 8, readU32(bytes, 8) + 1); }},
        {"record_count", set16(12, 2047)},
        {"macro_blocks",
         [](auto& bytes) {
             // The macro block count at offset 14 becomes 101.
             writeU16(bytes, 14, 101);
             // The total at offset 8 is rebuilt from the new count. Without this, the total check
             // could fail instead of the expected macro_blocks check.
             writeU32(bytes, 8, 101 * 32512 + readU32(bytes, 16) + 32832);
         }},
        {"flag", [](auto& bytes) { bytes[30] = 2; }},
        {"checksum", [](auto& bytes) { bytes[31] = static_cast<std::uint8_t>(bytes[31] + 1); }},
        // The first macro block's identifier, then the second's (offset 506 in a block).
        {"macro_identifiers", set16(kImageSize + 506, 0)},
        {"macro_identifiers", set16(kImageSize + 506, 101)},
        {"macro_identifiers", set16(kImageSize + kMacroBlockSize + 506, 1)},
    };
    // Each case starts from a fresh sample, so the damages never add up.
    for (const Damage& damage : damages) {
        std::vector<std::uint8_t> bytes = sampleFile();
        damage.apply(bytes);
        // The header checksum is recomputed after every other damage, so a stale checksum cannot
        // hide the check under test.
        if (damage.check != "checksum") {
            bytes[kHeaderChecksumOffset] = headerChecksum(bytes);
        }
        writeBytes(file("bad.fwc"), bytes);
        // Removing the trace ensures sentReports sees only this run's reports.
        std::filesystem::remove(file("trace.txt"));
        const CliRun restore =
            cli({"--trace", file("trace.txt").string(), "restore", file("bad.fwc").string()});
        EXPECT_EQ(restore.exitCode, 1) << damage.check;
        EXPECT_NE(restore.err.find(kRefusedEnglish), std::string::npos) << restore.err;
        // Only the first four characters are needed. For example, "macro_identifiers" and
        // "macro_blocks" both have to show up as "refused: macr".
        EXPECT_NE(restore.err.find("refused: " + damage.check.substr(0, 4)), std::string::npos)
            << restore.err;
        // A refused file produces no command report in the trace at all.
        EXPECT_TRUE(sentReports(file("trace.txt")).empty()) << damage.check;

        // `check` must fail the same file with exit code 1 and give the full check name in its
        // JSON.
        const CliRun check = cli({"check", file("bad.fwc").string(), "--json"});
        EXPECT_EQ(check.exitCode, 1) << damage.check;
        nlohmann::json verdict = nlohmann::json::parse(check.out, nullptr, false);
        ASSERT_FALSE(verdict.is_discarded()) << check.out;
        EXPECT_FALSE(verdict["valid"].get<bool>());
        EXPECT_EQ(verdict["check"].get<std::string>(), damage.check);
    }
    // The state is unchanged after all the cases, so none of the refusals wrote anything.
    EXPECT_EQ(readFile(state()), stateBefore);
}

// 2048 records sharing one text: check, show and restore take it, with the text held and
// printed once.
TEST_P(CliTest, AFileOfRecordsSharingOneTextIsReadWithTheTextOnce) {
    // 30000 UTF-16 units, which are 60000 bytes of text.
    const std::u16string text(30000, u'q');
    // allRecordsAt(0) points all 2048 records at the one text at the start of the text area.
    writeBytes(file("shared.fwc"),
               testing::craftedProfileFile(testing::utf16Bytes(text), testing::allRecordsAt(0)));
    nlohmann::json verdict = json(cli({"check", file("shared.fwc").string(), "--json"}));
    EXPECT_TRUE(verdict["valid"].get<bool>());
    // 2 × (30000 + 1) = 60002 bytes. The count includes one unit beyond the 30000 characters.
    EXPECT_EQ(verdict["text_bytes"].get<long long>(), 2 * (30000 + 1));

    const CliRun show = cli({"show", file("shared.fwc").string(), "--json"});
    // A few hundred bytes per record and the text once; a copy per record would be 61 MB.
    EXPECT_LT(show.out.size(), 2 * text.size() + 2048 * 300) << "the text is printed once";
    nlohmann::json shown = json(show);
    // There is an entry for every record, but only record 0 carries the text. The others point
    // back to it through same_as, as record 2047 shows.
    ASSERT_EQ(shown["texts"].size(), 2048u);
    EXPECT_EQ(shown["texts"][0]["record"].get<long long>(), 0);
    EXPECT_EQ(shown["texts"][0]["text"].get<std::string>(), std::string(30000, 'q'));
    EXPECT_EQ(shown["texts"][2047]["record"].get<long long>(), 2047);
    EXPECT_EQ(shown["texts"][2047]["same_as"].get<long long>(), 0);

    // The shared text must not stop a restore either.
    EXPECT_EQ(cli({"restore", file("shared.fwc").string()}).exitCode, 0);
}

TEST_P(CliTest, AShortFileIsRefusedWithoutAFormatMessage) {
    std::vector<std::uint8_t> bytes = sampleFile();
    // One byte short of the image size.
    bytes.resize(kImageSize - 1);
    writeBytes(file("short.fwc"), bytes);
    const CliRun restore =
        cli({"--trace", file("trace.txt").string(), "restore", file("short.fwc").string()});
    EXPECT_EQ(restore.exitCode, 1);
    // The refusal names the size, and the trace holds no report.
    EXPECT_NE(restore.err.find("size"), std::string::npos) << restore.err;
    EXPECT_TRUE(sentReports(file("trace.txt")).empty());
    EXPECT_EQ(restore.err.find(kFormatErrorEnglish), std::string::npos) << restore.err;
}

TEST_P(CliTest, AFileShorterThanItsHeaderSaysIsRefused) {
    std::vector<std::uint8_t> bytes = sampleFile();
    // The cut falls inside the macro blocks that the header still counts, so the header and the
    // file length disagree.
    bytes.resize(bytes.size() - 100);  // the header still counts two whole macro blocks
    writeBytes(file("cut.fwc"), bytes);
    const CliRun restore =
        cli({"--trace", file("trace.txt").string(), "restore", file("cut.fwc").string()});
    EXPECT_EQ(restore.exitCode, 1);
    EXPECT_TRUE(sentReports(file("trace.txt")).empty());
    const CliRun check = cli({"check", file("cut.fwc").string()});
    EXPECT_EQ(check.exitCode, 1);
    // `check` prints its verdict on standard output even when it fails, and the verdict names the
    // content.
    EXPECT_NE(check.out.find("content"), std::string::npos) << check.out;
}

TEST_P(CliTest, MacrosThatDoNotFitTheKeyboardAreNotSent) {
    ImageContent content = defaultImageContent();
    // Three macros, each filled to kMaxMacroActions actions, are together too much for the
    // keyboard's macro memory.
    for (std::uint16_t id = 1; id <= 3; ++id) {
        content.macros.push_back(macro(
            id, u"Long", 1, std::vector<MacroAction>(kMaxMacroActions, MacroAction{10, kKeyA, 0})));
    }
    writeBytes(file("long.fwc"), encodeProfileFile(content));
    const CliRun restore =
        cli({"--trace", file("trace.txt").string(), "restore", file("long.fwc").string()});
    EXPECT_EQ(restore.exitCode, 1);
    EXPECT_NE(restore.err.find(kMacrosTooLongEnglish), std::string::npos) << restore.err;
    // Byte 3 of a trace report holds its command. Only the two reads are allowed, so no write of
    // any kind may appear.
    for (const auto& report : sentReports(file("trace.txt"))) {
        EXPECT_TRUE(report[3] == kOpReadDefaultKeyTable || report[3] == kOpReadDeviceInfo)
            << int{report[3]};
    }
}

// A macro area the keyboard refuses stops the group: no key table naming the new macros is sent,
// EndConfig is, and the run fails with what was refused named.
TEST_P(CliTest, RestoreFailsWhenTheKeyboardRefusesTheMacroArea) {
    // The first run restores the sample normally and records its trace.
    writeBytes(file("sample.fwc"), sampleFile());
    // A first run tells how many reports come before the macro area (the connect's reads).
    const CliRun first =
        cli({"--trace", file("first.txt").string(), "restore", file("sample.fwc").string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto reports = sentReports(file("first.txt"));
    // Finds the first WriteMacroArea report. Its index is how many reports the connect and the
    // steps before it send.
    const auto area = std::find_if(reports.begin(), reports.end(), [](const auto& report) {
        return report[3] == kOpWriteMacroArea;
    });
    ASSERT_NE(area, reports.end());
    // The fault setting below is built from this count, N.
    const auto before = static_cast<int>(area - reports.begin());

    CliRun refused;
    {
        // Built by hand, because cli() passes no extra environment.
        std::vector<std::string> all{"--lang",
                                     "en",
                                     "--simulate=" + state().string(),
                                     "--model",
                                     model(),
                                     "--trace",
                                     file("trace.txt").string(),
                                     "restore",
                                     file("sample.fwc").string()};
        // QUILLMAR_SIM_FAULTS is built from N so that the error reply falls on the macro-area
        // report. The message checked below names that refusal.
        refused = runCli(
            home(), all,
            {{"QUILLMAR_SIM_FAULTS", "skipReports=" + std::to_string(before) + ",errorReplies=1"}});
    }
    EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
    // "Wrote profiles" must not appear on standard output, so no success is reported.
    EXPECT_EQ(refused.out.find("Wrote profiles"), std::string::npos) << refused.out;
    EXPECT_NE(refused.err.find("the keyboard refused the macro area (status 0xFF), so no key "
                               "table was sent"),
              std::string::npos)
        << refused.err;
    std::vector<std::uint8_t> ops;
    for (const auto& report : sentReports(file("trace.txt"))) {
        ops.push_back(report[3]);
    }
    // No key table is sent after the refusal, because the tables could name macros the keyboard
    // lacks.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteKeyTable), 0);
    // The configuration group is still closed with EndConfig as the last report.
    EXPECT_EQ(ops.back(), kOpEndConfig);
}

TEST_P(CliTest, ProfileAndReportRateChangesShowInInfo) {
    nlohmann::json info = json(cli({"info", "--json"}));
    // A factory keyboard starts in profile 0.
    EXPECT_EQ(info["active_profile"].get<long long>(), 0);

    EXPECT_EQ(cli({"profile", "1"}).exitCode, 0);
    // The report rate applies to the profile just made active, profile 1.
    EXPECT_EQ(cli({"report-rate", "2"}).exitCode, 0);
    info = json(cli({"info", "--json"}));
    EXPECT_EQ(info["active_profile"].get<long long>(), 1);
    // info lists four profile records, even though assign accepts profiles 0 to 2 only.
    ASSERT_EQ(info["profiles"].size(), 4u);
    EXPECT_EQ(info["profiles"][0]["report_rate"].get<long long>(), 0);
    EXPECT_EQ(info["profiles"][1]["report_rate"].get<long long>(), 2);
    EXPECT_EQ(info["profiles"][2]["report_rate"].get<long long>(), 0);

    EXPECT_EQ(json(cli({"profile", "--json"}))["active_profile"].get<long long>(), 1);
    EXPECT_EQ(json(cli({"report-rate", "--json"}))["report_rate"].get<long long>(), 2);
    EXPECT_EQ(cli({"profile", "2"}).exitCode, 0);
    // After switching to profile 2, the rate reads 0 again, so each profile keeps its own rate.
    EXPECT_EQ(json(cli({"report-rate", "--json"}))["report_rate"].get<long long>(), 0);
}

TEST_P(CliTest, TheReportRateIsOneByteAtByte15OfTheProfileRecord) {
    ASSERT_EQ(cli({"profile", "1"}).exitCode, 0);
    const CliRun run = cli({"--trace", file("trace.txt").string(), "report-rate", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto reports = sentReports(file("trace.txt"));
    // ReadDeviceInfo for the active profile, then BeginConfig, WriteParameters, EndConfig.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[1][3], kOpBeginConfig);
    EXPECT_EQ(reports[2][3], kOpWriteParameters);
    // Byte 4 holds the length, bytes 5 and 6 the offset (low byte first), and the data starts at
    // byte 8.
    EXPECT_EQ(reports[2][4], 1);            // length
    // Profile records are 32 bytes long. Profile 1's rate is at 32 × 1 + 15 = 47, whose low byte
    // is 47.
    EXPECT_EQ(reports[2][5], 32 * 1 + 15);  // offset, low byte
    EXPECT_EQ(reports[2][8], 3);            // the rate
    EXPECT_EQ(reports[3][3], kOpEndConfig);
}

TEST_P(CliTest, InfoListsTheEffectsAndTheFourLightingRecords) {
    nlohmann::json info = json(cli({"info", "--json"}));
    ASSERT_TRUE(info.is_object());
    // 255 × 128 = 32640 bytes of macro space.
    EXPECT_EQ(info["macro_space"].get<long long>(), 255 * 128);
    // Twenty effects, codes 1 to 20 in order.
    ASSERT_EQ(info["effects"].size(), 20u);
    EXPECT_EQ(info["effects"][0].get<long long>(), 1);
    EXPECT_EQ(info["effects"][19].get<long long>(), 20);
    // All four profile records hold the same factory lighting.
    for (std::size_t slot = 0; slot < 4; ++slot) {
        nlohmann::json& profile = info["profiles"][slot];
        EXPECT_EQ(profile["effect"].get<long long>(), 1);
        EXPECT_EQ(profile["brightness"].get<long long>(), 24);
        EXPECT_EQ(profile["speed"].get<long long>(), 2);
        EXPECT_EQ(profile["direction"].get<long long>(), 0);
        EXPECT_TRUE(profile["multicolour"].get<bool>());
        EXPECT_EQ(profile["colour"].get<std::string>(), "00FF00");
    }
    const CliRun text = cli({"info"});
    // Plain `info` lists the effects by name.
    EXPECT_NE(text.out.find(kEffect5English), std::string::npos) << text.out;
}

TEST_P(CliTest, LightingChangesAreWrittenAsThePanelWritesThem) {
    // Profile 1's record starts at offset 32, which is why the offsets below fall between 32 and
    // 39.
    ASSERT_EQ(cli({"profile", "1"}).exitCode, 0);
    const CliRun run = cli({"--trace", file("trace.txt").string(), "lighting", "--effect", "7",
                            "--brightness", "10", "--speed", "2", "--direction", "255", "--colour",
                            "ff8000", "--multicolour", "on", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto reports = sentReports(file("trace.txt"));
    // The read: ReadDeviceInfo, BeginConfig, four ReadParameters, EndConfig.
    ASSERT_GE(reports.size(), 7u);
    struct Write {
        int offset;
        std::vector<unsigned char> data;
    };
    // Each BeginConfig opens a group of writes, and the following WriteParameters reports join
    // that group.
    std::vector<std::vector<Write>> groups;
    for (std::size_t i = 7; i < reports.size(); ++i) {
        const auto& report = reports[i];
        if (report[3] == kOpBeginConfig) {
            groups.emplace_back();
        } else if (report[3] == kOpWriteParameters) {
            ASSERT_FALSE(groups.empty());
            // The offset is little-endian in bytes 5 and 6, so the bytes 32 and 0 give offset 32.
            const int offset = report[5] | (report[6] << 8);
            // The data is report[4] bytes, starting at byte 8.
            groups.back().push_back(
                {offset,
                 std::vector<unsigned char>(report.begin() + 8, report.begin() + 8 + report[4])});
        } else {
            // Any report that is neither a begin nor a write must be EndConfig.
            EXPECT_EQ(report[3], kOpEndConfig);
        }
    }
    // Effect 7 with multicolour (on in the factory record); brightness; no speed (unchanged);
    // direction; colour (multicolour off first); multicolour on again.
    ASSERT_EQ(groups.size(), 5u);
    // Effect 7 at offset 32, followed by multicolour 1 at 36 in the same group.
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][0].offset, 32);
    EXPECT_EQ(groups[0][0].data, std::vector<unsigned char>{7});
    EXPECT_EQ(groups[0][1].offset, 36);
    EXPECT_EQ(groups[0][1].data, std::vector<unsigned char>{1});
    // Brightness 10 at 33.
    ASSERT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[1][0].offset, 33);
    EXPECT_EQ(groups[1][0].data, std::vector<unsigned char>{10});
    // Direction 255 at 35.
    ASSERT_EQ(groups[2].size(), 1u);
    EXPECT_EQ(groups[2][0].offset, 35);
    EXPECT_EQ(groups[2][0].data, std::vector<unsigned char>{255});
    // The colour group first turns multicolour off at 36, then writes FF 80 00 at 37 to 39.
    ASSERT_EQ(groups[3].size(), 2u);
    EXPECT_EQ(groups[3][0].offset, 36);
    EXPECT_EQ(groups[3][0].data, std::vector<unsigned char>{0});
    EXPECT_EQ(groups[3][1].offset, 37);
    EXPECT_EQ(groups[3][1].data, (std::vector<unsigned char>{0xFF, 0x80, 0x00}));
    // A last group turns multicolour on again at 36.
    ASSERT_EQ(groups[4].size(), 1u);
    EXPECT_EQ(groups[4][0].offset, 36);
    EXPECT_EQ(groups[4][0].data, std::vector<unsigned char>{1});

    // Reading back gives what was asked for, including the colour printed as "FF8000" in upper
    // case.
    nlohmann::json shown = json(cli({"lighting", "--json"}));
    EXPECT_EQ(shown["profile"].get<long long>(), 1);
    EXPECT_EQ(shown["effect"].get<long long>(), 7);
    EXPECT_EQ(shown["brightness"].get<long long>(), 10);
    EXPECT_EQ(shown["direction"].get<long long>(), 255);
    EXPECT_EQ(shown["colour"].get<std::string>(), "FF8000");
    EXPECT_TRUE(shown["multicolour"].get<bool>());
    nlohmann::json info = json(cli({"info", "--json"}));
    // Profile 0 keeps effect 1, so only the active profile changed.
    EXPECT_EQ(info["profiles"][0]["effect"].get<long long>(), 1);
    EXPECT_EQ(info["profiles"][1]["effect"].get<long long>(), 7);
}

TEST_P(CliTest, LightingRefusesEffectsTheKeyboardCannotTake) {
    // Effect 21 is outside the listed 1 to 20. Effect 19 is listed in info, yet it must be refused
    // too.
    for (const std::string code : {"19", "21"}) {
        std::filesystem::remove(file("trace.txt"));
        const CliRun run = cli({"--trace", file("trace.txt").string(), "lighting", "--effect", code,
                                "--brightness", "3"});
        EXPECT_EQ(run.exitCode, 1) << code;
        // Reads may appear in the trace, but no parameter write may, not even for the valid
        // brightness.
        for (const auto& report : sentReports(file("trace.txt"))) {
            EXPECT_NE(report[3], kOpWriteParameters) << code;
        }
    }
}

TEST_P(CliTest, ShowListsAssignmentsMacrosAndTexts) {
    ImageContent content = sampleConfiguration();
    // A launch record, whose program text is stored in sideTexts under Space's key index.
    KeyFunctionRecord launch = record(KeyFunctionType::LaunchProgram, 0);
    content.setRecord(0, keyIndexOf(kKeySpace), launch);
    content.sideTexts[keyIndexOf(kKeySpace)] = u"/usr/bin/true";
    writeBytes(file("show.fwc"), encodeProfileFile(content));

    const CliRun text = cli({"show", file("show.fwc").string()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The text output shows changed keys as "name: changed (what)" and each macro with its name,
    // cycle count and action count.
    EXPECT_NE(text.out.find("Caps Lock: changed (key: A)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\"Hello\", 3 cycles, 4 actions"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("/usr/bin/true"), std::string::npos) << text.out;

    nlohmann::json shown = json(cli({"show", file("show.fwc").string(), "--json"}));
    ASSERT_EQ(shown["profiles"].size(), 4u);
    nlohmann::json& profile0 = shown["profiles"][0];
    ASSERT_EQ(profile0.size(), 4u);  // Esc, Space, Caps Lock, F1 in key index order
    EXPECT_EQ(profile0[0]["key_index"].get<long long>(), keyIndexOf(kKeyEsc));
    // Esc is first in key index order, and its Disabled record shows as type 1 in the JSON.
    EXPECT_EQ(profile0[0]["type"].get<long long>(), 1);
    EXPECT_EQ(profile0[2]["name"].get<std::string>(), "Caps Lock");
    EXPECT_EQ(profile0[2]["value"].get<long long>(), kKeyA);
    // Profile 3 was never set, so it lists no entries.
    EXPECT_TRUE(shown["profiles"][3].empty());
    ASSERT_EQ(shown["macros"].size(), 2u);
    EXPECT_EQ(shown["macros"][0]["id"].get<long long>(), 1);
    EXPECT_EQ(shown["macros"][0]["name"].get<std::string>(), "Hello");
    EXPECT_EQ(shown["macros"][0]["cycles"].get<long long>(), 3);
    ASSERT_EQ(shown["macros"][0]["actions"].size(), 4u);
    // The third action of "Hello" is the release of A after 30.
    EXPECT_EQ(shown["macros"][0]["actions"][2]["key"].get<long long>(), kKeyA);
    EXPECT_EQ(shown["macros"][0]["actions"][2]["state"].get<long long>(), 1);
    EXPECT_EQ(shown["macros"][0]["actions"][2]["delay"].get<long long>(), 30);
    ASSERT_EQ(shown["texts"].size(), 1u);
    // The one text belongs to Space's record, because the sample has no other side text.
    EXPECT_EQ(shown["texts"][0]["record"].get<long long>(), keyIndexOf(kKeySpace));
    EXPECT_EQ(shown["texts"][0]["text"].get<std::string>(), "/usr/bin/true");
}

TEST_P(CliTest, DevicesGivesEachCollectionItsRole) {
    nlohmann::json devices = json(cli({"devices", "--json"}));
    ASSERT_TRUE(devices.is_array());
    // There are three entries, and each must carry the model's own vendor and product IDs.
    ASSERT_EQ(devices.size(), 3u);  // the keyboard's three collections, not the mouse
    std::vector<std::string> roles;
    for (nlohmann::json& entry : devices) {
        EXPECT_EQ(entry["vendor"].get<long long>(), keyboardModel().vendorId);
        EXPECT_EQ(entry["product"].get<long long>(), keyboardModel().productId);
        roles.push_back(entry["role"].get<std::string>());
        // The configuration and events collections must have their usage page and usage. "other"
        // is not checked further.
        if (entry["role"].get<std::string>() == "configuration") {
            EXPECT_EQ(entry["usage_page"].get<long long>(), 0xFF1C);
            EXPECT_EQ(entry["usage"].get<long long>(), 0x92);
        } else if (entry["role"].get<std::string>() == "events") {
            EXPECT_EQ(entry["usage_page"].get<long long>(), 0x0C);
            EXPECT_EQ(entry["usage"].get<long long>(), 0x01);
        }
    }
    std::sort(roles.begin(), roles.end());
    // After sorting, each role must appear exactly once.
    EXPECT_EQ(roles, (std::vector<std::string>{"configuration", "events", "other"}));
}

TEST_P(CliTest, MessagesFollowTheChosenLanguage) {
    // A bare --simulate without a state path.
    const CliRun chinese =
        runCli(home(), {"--lang", "zh", "--simulate", "--model", model(), "lighting"});
    // The Chinese run must print the effect names in Chinese only.
    ASSERT_EQ(chinese.exitCode, 0) << chinese.err;
    EXPECT_NE(chinese.out.find(kEffect1Chinese), std::string::npos) << chinese.out;
    EXPECT_EQ(chinese.out.find(kEffect1English), std::string::npos) << chinese.out;

    // A zero-filled file of image size, which the restore must refuse. No --model is given here.
    writeBytes(file("bad.fwc"), std::vector<std::uint8_t>(kImageSize, 0));
    const CliRun refused =
        runCli(home(), {"--lang", "zh", "--simulate", "restore", file("bad.fwc").string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(kRefusedChinese), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find(kRefusedEnglish), std::string::npos) << refused.err;
}

// Exit codes without a keyboard-independent outcome: the arguments and the code.
struct ExitCase {
    // The arguments after the global options that cli() adds.
    std::vector<std::string> args;
    int code;
};

TEST_P(CliTest, ExitCodesTellSuccessFailureUsageAndNoKeyboard) {
    writeBytes(file("good.fwc"), sampleFile());
    // Every one of these runs against the simulator, so none of them can end in 3.
    const std::vector<ExitCase> simulated{
        {{"info"}, 0},
        {{"check", file("good.fwc").string()}, 0},
        {{"check", file("missing.fwc").string()}, 1},
        {{"show", file("missing.fwc").string()}, 1},
        {{"restore", file("missing.fwc").string()}, 1},
        {{"backup", (home() / "no-such-folder" / "x.fwc").string()}, 1},
        {{"info", "extra"}, 2},
        {{"profile", "3"}, 2},
        {{"report-rate", "4"}, 2},
        {{"lighting", "--brightness", "25"}, 2},
        {{"lighting", "--direction", "1"}, 2},
        {{"lighting", "--colour", "12345"}, 2},
        {{"lighting", "--multicolour", "maybe"}, 2},
        {{"assign", file("good.fwc").string(), "--profile", "0", "--key", "Nope", "--disable"}, 2},
        {{"assign", file("good.fwc").string(), "--profile", "3", "--key", "A", "--disable"}, 2},
        {{"assign", file("good.fwc").string(), "--profile", "0", "--key", "A"}, 2},
        {{"assign", file("good.fwc").string(), "--profile", "0", "--key", "A", "--disable",
          "--default"},
         2},
        {{"assign", file("good.fwc").string(), "--profile", "0", "--key", "A", "--media", "18"}, 2},
        {{"backup"}, 2},
        {{"frobnicate"}, 2},
        {{"--bogus", "info"}, 2},
    };
    // The message shows the first two arguments and the error output for any wrong code.
    for (const ExitCase& c : simulated) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.code)
            << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "") << "\n"
            << run.err;
    }
    // Without --simulate, on a machine without the keyboard.
    std::filesystem::create_directories(file("empty-sysfs"));
    // An empty sysfs root, with no --simulate, leaves the tool with no keyboard to find.
    const std::map<std::string, std::string> noKeyboard{
        {"QUILLMAR_SYSFS_ROOT", file("empty-sysfs").string()}};
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"info"},
                                               {"devices"},
                                               {"profile"},
                                               {"report-rate", "1"},
                                               {"lighting"},
                                               {"backup", file("x.fwc").string()},
                                               {"restore", file("good.fwc").string()}}) {
        // Every command that needs the keyboard must end with 3.
        const CliRun run = runCli(home(), args, noKeyboard);
        EXPECT_EQ(run.exitCode, 3) << args[0] << "\n" << run.err;
    }
    // --latency-us without --simulate is a usage error, which outranks the missing keyboard.
    EXPECT_EQ(runCli(home(), {"--latency-us", "5", "info"}, noKeyboard).exitCode, 2);
    // `check` reads only the file, so it succeeds without a keyboard.
    EXPECT_EQ(runCli(home(), {"check", file("good.fwc").string()}, noKeyboard).exitCode, 0);
}

TEST(CliHelp, EveryCommandExplainsItself) {
    TempFolder home;
    for (const std::string command :
         {"devices", "info", "backup", "restore", "check", "show", "profile", "report-rate",
          "lighting", "assign", "app-profiles", "demo"}) {
        // Help for each command must succeed, and it must start with the usage line naming that
        // command.
        const CliRun run = runCli(home.path(), {command, "--help"});
        EXPECT_EQ(run.exitCode, 0) << command;
        // rfind from position 0 equals 0 only when the output starts with the usage text.
        EXPECT_EQ(run.out.rfind("usage: quillmar-cli [global options] " + command, 0), 0u)
            << run.out;
        // Putting --help before the command must give exactly the same text.
        const CliRun global = runCli(home.path(), {"--help", command});
        EXPECT_EQ(global.exitCode, 0) << command;
        EXPECT_EQ(global.out, run.out) << command;
    }
    const CliRun tool = runCli(home.path(), {"--help"});
    EXPECT_EQ(tool.exitCode, 0);
    EXPECT_NE(tool.out.find("report-rate"), std::string::npos);
    // Running with no arguments at all is a usage error.
    EXPECT_EQ(runCli(home.path(), {}).exitCode, 2);
}

TEST(CliSimulator, LatencyOptionKeepsResultsTheSame) {
    TempFolder home;
    // With the added latency, info still gives active profile 0 from a fresh simulator.
    const CliRun run = runCli(home.path(), {"--simulate", "--latency-us", "200", "info", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json info = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(info.is_discarded());
    EXPECT_EQ(info["active_profile"].get<long long>(), 0);
}

}  // namespace
}  // namespace quillmar::test
