// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every reader of profile files against reference_profile.fwc, a file written byte by byte from
// the documented format by make_reference_profile.py (not by the program): the header check,
// the file decoder, the settings image load, the import check and restore of the store, and
// quillmar-cli's check, show, assign, restore and backup. The records the file holds are written
// out here once more, from reference_profile.md.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "keys/key_table_entry.h"
#include "sim/default_key_table.h"
#include "sim/state_file.h"
#include "store/image_format.h"
#include "store/settings_image.h"
#include "tests/cli/cli_process.h"
#include "tests/store/store_fixture.h"

namespace quillmar {
namespace {

namespace fs = std::filesystem;
using Entry = std::array<std::uint8_t, 3>;

const fs::path kReferenceFile = QUILLMAR_REFERENCE_PROFILE;

struct KnownRecord {
    std::size_t block;
    std::size_t key;
    std::uint16_t type;
    std::uint16_t extra;
    std::int32_t value;
    std::uint32_t mark;
};

// The records of reference_profile.md that are not blank.
constexpr KnownRecord kKnownRecords[] = {
    {0, 0x01, 1, 0, 0, 0},        // Esc: disabled
    {0, 0x02, 0, 0, 0, 1},        // 1: default, marked
    {0, 0x12, 7, 0, 6, 0},        // E: media 6
    {0, 0x1E, 2, 0, 0x02A, 0},    // A: Left Shift
    {0, 0x20, 6, 0, 0, 0},        // D: text block at offset 0
    {0, 0x21, 8, 0, 3, 0},        // F: function key 3
    {0, 0x2E, 3, 0, 20, 0},       // C: launch program, its path at offset 20
    {0, 0x30, 4, 3, 2, 0},        // B: macro 2, 3 cycles
    {0, 0x9D, 5, 0, 0, 0},        // Right Ctrl: stop macro
    {0, 256, 4, 1, 1, 0},         // G1: macro 1
    {1, 0x1E, 1, 0, 0, 0},        // profile 1, A: disabled
    {2, 264, 2, 0x309, 0x1E, 0},  // profile 2, G9: A
    {3, 0x1E, 2, 0, 0x030, 0},    // block 3, A: B
};

KeyFunctionRecord recordOf(const KnownRecord& known) {
    KeyFunctionRecord record;
    record.type = static_cast<KeyFunctionType>(known.type);
    record.extra = known.extra;
    record.value = known.value;
    record.mark = known.mark;
    return record;
}

// Block 0's other G-key slots keep their identifiers; every other record is 0.
KeyFunctionRecord expectedRecord(std::size_t block, std::size_t key) {
    for (const KnownRecord& known : kKnownRecords) {
        if (known.block == block && known.key == key) {
            return recordOf(known);
        }
    }
    KeyFunctionRecord blank;
    if (block == 0 && key >= 256 && key < 274) {
        const auto n = static_cast<std::uint16_t>(key - 256);
        blank.extra = static_cast<std::uint16_t>(n < 9 ? 0x0301 + n : 0x1301 + n - 9);
    }
    return blank;
}

void expectKnownContent(const ImageContent& content) {
    for (std::size_t block = 0; block < 4; ++block) {
        for (std::size_t key = 0; key < 512; ++key) {
            ASSERT_EQ(content.record(block, key), expectedRecord(block, key))
                << "block " << block << ", key index " << key;
        }
    }
    ASSERT_EQ(content.macros.size(), 2u);
    const MacroBlock& greeting = content.macros[0];
    EXPECT_EQ(greeting.identifier, 1);
    EXPECT_EQ(greeting.name, u"Greeting");
    EXPECT_EQ(greeting.cycles, 1);
    EXPECT_EQ(greeting.newFlag, 0);
    const std::vector<MacroAction> greetingActions{
        {50, 0x01E, 0}, {30, 0x01E, 1}, {10, 0x02A, 0}, {0, 0x02A, 1}};
    EXPECT_EQ(greeting.actions, greetingActions);
    const MacroBlock& two = content.macros[1];
    EXPECT_EQ(two.identifier, 2);
    EXPECT_EQ(two.name, u"Two");
    EXPECT_EQ(two.cycles, 3);
    EXPECT_EQ(two.actions, (std::vector<MacroAction>{{1230, 0x01C, 0}, {0, 0x01C, 1}}));
    for (std::size_t i = 0; i < content.sideTexts.size(); ++i) {
        if (i == 0x20) {
            EXPECT_EQ(content.sideTexts[i], std::u16string(u"Hello, \u4e16\u754c"));
        } else if (i == 0x2E) {
            EXPECT_EQ(content.sideTexts[i], std::u16string(u"/usr/bin/gimp"));
        } else {
            EXPECT_FALSE(content.sideTexts[i]) << "record " << i;
        }
    }
    EXPECT_EQ(content.sideTextTotal(), 48u);
}

TEST(ReferenceProfile, TheHeaderPassesTheImportCheck) {
    const std::vector<std::uint8_t> bytes = testing::readBytes(kReferenceFile);
    ASSERT_EQ(bytes.size(), 32832u + 2 * 32512u + 48u);
    EXPECT_EQ(checkProfileHeader(bytes, bytes.size()), ProfileFileCheck::Valid);
}

TEST(ReferenceProfile, TheDecoderAndTheImageLoadReadTheKnownRecords) {
    const auto decoded = readProfileFile(kReferenceFile);
    ASSERT_TRUE(decoded);
    expectKnownContent(*decoded);

    SettingsImage settings;
    std::lock_guard lock(settings.mutex());
    ASSERT_TRUE(settings.loadImageFile(kReferenceFile));
    expectKnownContent(settings.content());
}

TEST(ReferenceProfile, TheProgramWritesTheSameBytesBack) {
    const std::vector<std::uint8_t> bytes = testing::readBytes(kReferenceFile);
    auto decoded = decodeProfileFile(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(encodeProfileFile(*decoded), bytes);
}

// The entry at the factory table's position of a key (found by its default entry).
Entry entryOfKey(const std::vector<std::uint8_t>& tables, int profile, const Entry& defaultEntry) {
    const auto& defaults = sim::factoryDefaultKeyTable();
    for (std::size_t p = 0; p < 128; ++p) {
        if (Entry{defaults[3 * p], defaults[3 * p + 1], defaults[3 * p + 2]} == defaultEntry) {
            const std::size_t at = 512 * static_cast<std::size_t>(profile) + 3 * p;
            return {tables[at], tables[at + 1], tables[at + 2]};
        }
    }
    ADD_FAILURE() << "no position holds the default entry";
    return {};
}

TEST(ReferenceProfile, TheStoreAcceptsItAndWritesItsKeysToTheKeyboard) {
    testing::StoreFixture f;
    ASSERT_EQ(f.store.validateProfileFile(kReferenceFile), 1);
    EXPECT_TRUE(f.prompter.messages.empty());
    ASSERT_TRUE(f.store.importFrom(kReferenceFile));
    {
        std::lock_guard lock(f.settings.mutex());
        expectKnownContent(f.settings.content());
    }
    const auto tables = f.link.keyboard.memory().keyTables;
    struct Case {
        int profile;
        Entry key;  // the key's default entry
        Entry expected;
    };
    const Case cases[] = {
        {0, {2, 2, 0x29}, {0, 0, 0}},        // Esc disabled
        {0, {2, 2, 0x04}, {2, 1, 0x02}},     // A: Left Shift
        {0, {2, 2, 0x05}, {5, 1, 1}},        // B: macro 2, the second of the list
        {0, {2, 2, 0x06}, {2, 2, 0x06}},     // C: launch program, the key keeps its function
        {0, {2, 2, 0x07}, {0, 0, 0}},        // D: text block, nothing on the keyboard
        {0, {2, 2, 0x08}, {3, 0xE9, 0x00}},  // E: media 6
        {0, {2, 2, 0x09}, {5, 5, 3}},        // F: function key 3
        {0, {2, 1, 0x10}, {5, 2, 0}},        // Right Ctrl: stop macro
        {0, {6, 0xA2, 1}, {5, 1, 0}},        // G1: macro 1, the first of the list
        {1, {2, 2, 0x04}, {0, 0, 0}},        // profile 1, A disabled
        {1, {6, 0xA2, 1}, {6, 0xA2, 1}},     // profile 1, G1 as it was
        {2, {6, 0xA2, 9}, {2, 2, 0x04}},     // profile 2, G9: A
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryOfKey(tables, c.profile, c.key), c.expected)
            << "profile " << c.profile << ", key " << int{c.key[0]} << " " << int{c.key[1]} << " "
            << int{c.key[2]};
    }
}

// quillmar-cli as a user runs it.
class ReferenceProfileCli : public ::testing::Test {
protected:
    test::CliRun cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--lang", "en"});
        return test::runCli(home_.path(), args);
    }
    std::optional<nlohmann::json> json(std::vector<std::string> args) {
        args.push_back("--json");
        const test::CliRun run = cli(std::move(args));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        nlohmann::json value = nlohmann::json::parse(run.out, nullptr, false);
        return value.is_discarded() ? std::nullopt : std::optional<nlohmann::json>(value);
    }
    fs::path file(const std::string& name) const { return home_.path() / name; }

    test::TempFolder home_;
};

// The record entries of one profile of `show --json`, by key index.
nlohmann::json* shownRecord(nlohmann::json& shown, std::size_t block, long long keyIndex) {
    nlohmann::json& records = shown["profiles"][block];
    for (nlohmann::json& record : records) {
        if (record["key_index"].get<long long>() == keyIndex) {
            return &record;
        }
    }
    return nullptr;
}

TEST_F(ReferenceProfileCli, CheckAndShowReadTheKnownRecords) {
    auto checked = json({"check", kReferenceFile.string()});
    ASSERT_TRUE(checked);
    EXPECT_TRUE((*checked)["valid"].get<bool>());
    EXPECT_EQ((*checked)["macros"].get<long long>(), 2);
    EXPECT_EQ((*checked)["text_bytes"].get<long long>(), 48);

    auto shown = json({"show", kReferenceFile.string()});
    ASSERT_TRUE(shown);
    for (const KnownRecord& known : kKnownRecords) {
        nlohmann::json* record = shownRecord(*shown, known.block, long(known.key));
        ASSERT_NE(record, nullptr) << "block " << known.block << ", key " << known.key;
        EXPECT_EQ((*record)["type"].get<long long>(), known.type) << known.key;
        EXPECT_EQ((*record)["extra"].get<long long>(), known.extra) << known.key;
        EXPECT_EQ((*record)["value"].get<long long>(), known.value) << known.key;
        EXPECT_EQ((*record)["mark"].get<long long>(), known.mark) << known.key;
    }
    std::size_t shownRecords = 0;
    for (nlohmann::json& block : (*shown)["profiles"]) {
        shownRecords += block.size();
    }
    EXPECT_EQ(shownRecords, std::size(kKnownRecords)) << "blank records are not shown";
    nlohmann::json& macros = (*shown)["macros"];
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[0]["name"].get<std::string>(), "Greeting");
    EXPECT_EQ(macros[1]["cycles"].get<long long>(), 3);
    EXPECT_EQ(macros[1]["actions"][0]["delay"].get<long long>(), 1230);
    nlohmann::json& texts = (*shown)["texts"];
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["record"].get<long long>(), 0x20);
    EXPECT_EQ(texts[0]["text"].get<std::string>(), "Hello, \xE4\xB8\x96\xE7\x95\x8C");
    EXPECT_EQ(texts[1]["text"].get<std::string>(), "/usr/bin/gimp");
}

TEST_F(ReferenceProfileCli, AMacroOnAGKeyGoesToTheKeyboardAndComesBack) {
    // Assign: profile 1's G5 plays macro 2 ("Two").
    const fs::path work = file("work.fwc");
    fs::copy_file(kReferenceFile, work);
    const std::string state = "--simulate=" + file("keyboard.state").string();
    const test::CliRun assigned =
        cli({"assign", work.string(), "--profile", "1", "--key", "G5", "--macro", "2"});
    ASSERT_EQ(assigned.exitCode, 0) << assigned.err;

    // Apply: the whole file to the simulated keyboard.
    const test::CliRun restored = cli({state, "restore", work.string()});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    const sim::LoadedState keyboard = sim::loadStateFile(file("keyboard.state"), kModel505B);
    ASSERT_TRUE(keyboard.memory) << keyboard.error;
    const auto& tables = keyboard.memory->keyTables;
    EXPECT_EQ(entryOfKey(tables, 1, {6, 0xA2, 5}), (Entry{5, 1, 1})) << "G5: the second macro";
    EXPECT_EQ(entryOfKey(tables, 0, {6, 0xA2, 1}), (Entry{5, 1, 0})) << "G1: the first macro";
    EXPECT_EQ(entryOfKey(tables, 0, {6, 0xA2, 5}), (Entry{6, 0xA2, 5})) << "profile 0's G5";

    // Back up: the keyboard's tables and macros into a new file, and read that back.
    const fs::path backup = file("backup.fwc");
    const test::CliRun backedUp = cli({state, "backup", backup.string()});
    ASSERT_EQ(backedUp.exitCode, 0) << backedUp.err;
    auto shown = json({"show", backup.string()});
    ASSERT_TRUE(shown);
    nlohmann::json* g5 = shownRecord(*shown, 1, 256 + 4);
    ASSERT_NE(g5, nullptr);
    EXPECT_EQ((*g5)["type"].get<long long>(), 4);
    EXPECT_EQ((*g5)["value"].get<long long>(), 2);
    nlohmann::json* g1 = shownRecord(*shown, 0, 256);
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ((*g1)["type"].get<long long>(), 4);
    EXPECT_EQ((*g1)["value"].get<long long>(), 1);
    nlohmann::json& macros = (*shown)["macros"];
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[1]["name"].get<std::string>(), "Two");
    EXPECT_EQ(macros[1]["cycles"].get<long long>(), 3);

    // Restore the backup: the keyboard ends as it was after the apply.
    const test::CliRun again = cli({state, "restore", backup.string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const sim::LoadedState after = sim::loadStateFile(file("keyboard.state"), kModel505B);
    ASSERT_TRUE(after.memory);
    EXPECT_EQ(after.memory->keyTables, keyboard.memory->keyTables);
    EXPECT_EQ(after.memory->macroArea, keyboard.memory->macroArea);
}

}  // namespace
}  // namespace quillmar
