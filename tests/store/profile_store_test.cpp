// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/profile_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "crafted_profile_files.h"
#include "macros/macro_area.h"
#include "store/user_folder.h"
#include "store_fixture.h"
#include "tests/support/unprivileged.h"

namespace quillmar {
namespace {

using testing::handToUnprivilegedUser;
using testing::readBytes;
using testing::runUnprivileged;
using testing::StoreFixture;
using testing::UnprivilegedRun;
using testing::writeBytes;

MacroBlock macro(std::uint16_t id, std::u16string name) {
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    block.cycles = 3;
    block.actions = {{100, 0x1E, 0}, {50, 0x1E, 1}, {0, 0x02A, 0}, {0, 0x02A, 1}};
    return block;
}

std::vector<std::uint8_t> defaultImageBytes() {
    const ImageContent content = defaultImageContent();
    return {content.image.begin(), content.image.end()};
}

KeyFunctionRecord recordOf(KeyFunctionType type, std::int32_t value = 0) {
    KeyFunctionRecord record;
    record.type = type;
    record.value = value;
    return record;
}

TEST(ProfileStore, ValidationFollowsTheImportCheck) {
    StoreFixture f;
    const std::vector<std::uint8_t> valid = defaultImageBytes();
    writeBytes(f.file("ok.fwc"), valid);
    EXPECT_EQ(f.store.validateProfileFile(f.file("ok.fwc")), 1);

    std::vector<std::uint8_t> shorter = valid;
    shorter.pop_back();
    writeBytes(f.file("short.fwc"), shorter);
    EXPECT_EQ(f.store.validateProfileFile(f.file("short.fwc")), 0);
    EXPECT_EQ(f.store.validateProfileFile(f.file("missing.fwc")), 0);
    EXPECT_TRUE(f.prompter.messages.empty()) << "no format message for a short or missing file";

    std::vector<std::uint8_t> many = valid;
    writeImageHeader(many, 101, 0, 0);
    writeBytes(f.file("many.fwc"), many);
    EXPECT_EQ(f.store.validateProfileFile(f.file("many.fwc")), 0);
    EXPECT_EQ(f.store.lastCheck(), ProfileFileCheck::MacroBlocks);
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0], "The file " + f.file("many.fwc").string() +
                                          " is not a valid Tarnel TK7400QX settings file.");
    EXPECT_NE(f.prompter.messages[0].find("many.fwc"), std::string::npos);

    std::vector<std::uint8_t> flagged = valid;
    writeImageHeader(flagged, 0, 0, 1);
    writeBytes(f.file("flag.fwc"), flagged);
    EXPECT_EQ(f.store.validateProfileFile(f.file("flag.fwc")), 1);
}

TEST(ProfileStore, ExportAndImportRestoreRecordsMacrosAndTexts) {
    StoreFixture f;
    {
        std::lock_guard lock(f.settings.mutex());
        ImageContent& content = f.settings.content();
        content.macros = {macro(1, u"first"), macro(2, u"second")};
        content.setRecord(0, 0x1E, recordOf(KeyFunctionType::Macro, 2));
        content.setRecord(0, 0x30, recordOf(KeyFunctionType::TextBlock));
        content.sideTexts[0x30] = u"hello, world";
        content.setRecord(1, 0x10, recordOf(KeyFunctionType::SingleKey, 0x02A));
    }
    const ImageContent before = f.settings.content();
    f.prompter.files.push_back(f.file("backup"));
    ASSERT_TRUE(f.store.exportConfiguration());
    ASSERT_TRUE(std::filesystem::exists(f.file("backup.fwc"))) << "the extension is added";

    f.settings.replace(defaultImageContent());
    f.prompter.files.push_back(f.file("backup.fwc"));
    ASSERT_TRUE(f.store.importConfiguration());
    const ImageContent& after = f.settings.content();
    EXPECT_EQ(after.macros, before.macros);
    EXPECT_EQ(after.sideTexts[0x30], std::u16string(u"hello, world"));
    EXPECT_EQ(after.record(0, 0x1E), before.record(0, 0x1E));
    EXPECT_EQ(after.record(1, 0x10), before.record(1, 0x10));
    EXPECT_TRUE(f.prompter.messages.empty());

    // All three profiles and the macro area went to the keyboard.
    const auto ops = f.opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteKeyTable), 30);
    EXPECT_EQ(f.link.keyboard.memory().macroArea[4], 2);
}

TEST(ProfileStore, ARefusedImportSendsNothingAndSaysSo) {
    StoreFixture f;
    std::vector<std::uint8_t> bad = defaultImageBytes();
    bad[31] ^= 0xFF;
    writeBytes(f.file("bad.fwc"), bad);
    f.settings.content().setRecord(0, 1, recordOf(KeyFunctionType::Disabled));
    EXPECT_FALSE(f.store.importFrom(f.file("bad.fwc")));
    ASSERT_EQ(f.prompter.messages.size(), 2u);
    EXPECT_NE(f.prompter.messages[0].find("bad.fwc"), std::string::npos);
    EXPECT_EQ(f.prompter.messages[1], "The settings could not be restored from this file.");
    EXPECT_TRUE(f.opcodes().empty());
    EXPECT_EQ(f.settings.content().record(0, 1).type, KeyFunctionType::Disabled)
        << "the image is untouched";

    // A valid header whose macro blocks are not in the file: refused the same way.
    std::vector<std::uint8_t> truncated = defaultImageBytes();
    writeImageHeader(truncated, 3, 0, 0);
    writeBytes(f.file("truncated.fwc"), truncated);
    f.prompter.messages.clear();
    EXPECT_FALSE(f.store.importFrom(f.file("truncated.fwc")));
    EXPECT_EQ(f.prompter.messages,
              std::vector<std::string>{"The settings could not be restored from this file."});
    EXPECT_TRUE(f.opcodes().empty());
}

TEST(ProfileStore, ReadOnlyBackupsCanBeRestored) {
    StoreFixture f;
    ASSERT_TRUE(f.store.exportTo(f.file("ro.fwc")));
    ASSERT_EQ(::chmod(f.file("ro.fwc").c_str(), 0444), 0);
    // Root could open the file for writing; the restore runs as a user who can't.
    ASSERT_TRUE(handToUnprivilegedUser(f.temp.path()));
    const UnprivilegedRun restore =
        runUnprivileged([&] { return f.store.importFrom(f.file("ro.fwc")); });
    ASSERT_TRUE(restore.finished) << restore.problem;
    EXPECT_TRUE(restore.result);
}

TEST(ProfileStore, RefreshReadsTheKeyboardIntoTheCacheAndTheImage) {
    StoreFixture f;
    // Give the keyboard a changed key and a macro, as another computer would have.
    {
        SettingsImage other;
        other.content().macros = {macro(1, u"from keyboard")};
        other.content().setRecord(1, 0x1E, recordOf(KeyFunctionType::Disabled));
        WorkingCopy copy;
        ASSERT_TRUE(writeToKeyboard(other, copy, f.access, f.prompter, true));
    }
    int replaced = 0;
    f.store.setImageReplacedHandler([&] { ++replaced; });
    EXPECT_TRUE(f.store.refreshFromKeyboard().ok());
    EXPECT_EQ(replaced, 1);
    const ImageContent& content = f.settings.content();
    EXPECT_EQ(content.record(1, 0x1E).type, KeyFunctionType::Disabled);
    EXPECT_EQ(content.record(0, 0x1E).type, KeyFunctionType::Default);
    ASSERT_EQ(content.macros.size(), 1u);
    EXPECT_EQ(content.macros[0].name, u"from keyboard");
    EXPECT_EQ(content.macros[0].actions, macro(1, u"").actions);
    EXPECT_TRUE(std::filesystem::exists(f.store.cachePath()));
    EXPECT_EQ(f.store.cachePath(), userFolderPath() / "$Profile0");
}

TEST(ProfileStore, AKeyboardWithoutMacroAreaGivesAnImageOnlyCacheFile) {
    StoreFixture f;
    sim::FirmwareMemory memory = f.link.keyboard.memory();
    memory.macroArea[0] = 0;  // no 0x55AA marker
    f.link.keyboard.setMemory(memory);
    ASSERT_EQ(f.store.backupKeyboardToFile(f.file("cache")), 1);
    const auto bytes = readBytes(f.file("cache"));
    EXPECT_EQ(bytes.size(), 32832u);
    EXPECT_EQ(readU16(bytes, 14), 0);
    EXPECT_EQ(checkProfileHeader(bytes, bytes.size()), ProfileFileCheck::Valid);
}

TEST(ProfileStore, AKeyboardPulledOutDuringABackupLeavesTheCacheAsItWas) {
    StoreFixture f;
    ASSERT_TRUE(f.store.refreshFromKeyboard().ok());
    const auto cacheBefore = readBytes(f.store.cachePath());
    f.settings.content().setRecord(0, 2, recordOf(KeyFunctionType::Disabled));

    const ImageBytes imageBefore = f.settings.content().image;

    f.link.keyboard.setFaultPlan({.removeAfterReports = 15});  // inside the second key table
    const KeyboardReadResult read = f.store.refreshFromKeyboard();
    EXPECT_EQ(read.failure, KeyboardReadFailure::KeyTableUnread);
    EXPECT_EQ(read.failedProfile, 1);
    EXPECT_EQ(readBytes(f.store.cachePath()), cacheBefore);
    // What could not be read does not replace the image: it stays as it was, marked a stand-in
    // that nothing writes.
    EXPECT_EQ(f.settings.content().image, imageBefore);
    EXPECT_TRUE(f.workingCopy.mirror.imageIsStandIn);
    EXPECT_FALSE(f.link.keyboard.pluggedIn());
}

TEST(ProfileStore, SaveToCacheOnlyUpdatesAnExistingCache) {
    StoreFixture f;
    EXPECT_EQ(f.store.saveToCache(), 0);
    EXPECT_FALSE(std::filesystem::exists(f.store.cachePath()));
    ASSERT_TRUE(f.store.refreshFromKeyboard().ok());
    f.settings.content().setRecord(0, 3, recordOf(KeyFunctionType::Disabled));
    EXPECT_EQ(f.store.saveToCache(), 1);
    const std::optional<ImageContent> cached = readProfileFile(f.store.cachePath());
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->record(0, 3).type, KeyFunctionType::Disabled);
}

TEST(ProfileStore, TheUserFolderIsProvisionedOnceFromTheColourTemplate) {
    StoreFixture f;
    ASSERT_TRUE(ensureUserFolder(f.programFolder()));
    for (int n = 0; n < 3; ++n) {
        const auto file = userFolderPath() / ("UserDengColor_" + std::to_string(n) + ".userd");
        EXPECT_EQ(readBytes(file).size(), std::string("colours\n").size()) << n;
    }
    std::filesystem::remove(userFolderPath() / "UserDengColor_1.userd");
    ASSERT_TRUE(ensureUserFolder(f.programFolder()));
    EXPECT_FALSE(std::filesystem::exists(userFolderPath() / "UserDengColor_1.userd"))
        << "an existing folder is left as it is";
}

// The texts the user is shown, written out as the English language file has them.
constexpr std::string_view kDefaultMatrixText =
    "The keyboard's default key layout could not be read. Please unplug the keyboard and plug it "
    "in again.";
constexpr std::string_view kImportFailedText = "The settings could not be restored from this file.";

std::string formatErrorText(const std::filesystem::path& file) {
    return "The file " + file.string() + " is not a valid Tarnel TK7400QX settings file.";
}

std::size_t countOf(const std::vector<std::uint8_t>& ops, std::uint8_t opcode) {
    return static_cast<std::size_t>(std::count(ops.begin(), ops.end(), opcode));
}

// The keyboard answers the first report of the default key table read with status 0xFF, as at a
// connect that went wrong: until a read succeeds, no key table is sent by any path.
// Key tables are never built on a default key table the keyboard connected now has not given.
// Before a write is refused for want of it, the table is read again: one failed read does not
// block writes until a re-plug.
TEST(ProfileStore, AnUnreadDefaultKeyTableIsReadAgainBeforeAWriteIsRefused) {
    StoreFixture f;
    ASSERT_TRUE(f.access.defaultKeyTableRead());
    ASSERT_TRUE(f.store.refreshFromKeyboard().ok());
    f.settings.content().setRecord(0, 0x1E, recordOf(KeyFunctionType::Disabled));
    ASSERT_TRUE(f.store.exportTo(f.file("good.fwc")));

    f.link.keyboard.setFaultPlan({.errorReplies = 1});
    EXPECT_FALSE(f.access.readConnectInfo());
    EXPECT_FALSE(f.access.defaultKeyTableRead());
    // The table at hand is the one of the earlier read, not of the keyboard connected now.
    f.link.keyboard.trace().clear();
    const sim::FirmwareMemory before = f.link.keyboard.memory();

    // While the keyboard keeps refusing it, each write reads it again and sends nothing else.
    f.link.keyboard.setFaultPlan({.errorReplies = 1});
    EXPECT_EQ(
        writeSettingsToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, true).failure,
        KeyboardWriteFailure::DefaultKeyTable);
    f.link.keyboard.setFaultPlan({.errorReplies = 1});
    EXPECT_FALSE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false));
    f.settings.content().setRecord(0, 0x1E, recordOf(KeyFunctionType::Default));
    f.link.keyboard.setFaultPlan({.errorReplies = 1});
    EXPECT_FALSE(f.store.importFrom(f.file("good.fwc")));
    EXPECT_EQ(f.settings.content().record(0, 0x1E).type, KeyFunctionType::Default)
        << "the refused import leaves the image as it was";
    EXPECT_EQ(f.opcodes(), std::vector<std::uint8_t>(3, kOpReadDefaultKeyTable))
        << "only the reads of the table were sent";
    EXPECT_EQ(f.link.keyboard.memory(), before);
    EXPECT_EQ(f.prompter.messages, std::vector<std::string>(3, std::string(kDefaultMatrixText)));

    // Once the keyboard answers, the next write reads the table and goes through.
    f.link.keyboard.setFaultPlan({});
    f.link.keyboard.trace().clear();
    f.prompter.messages.clear();
    EXPECT_TRUE(f.store.importFrom(f.file("good.fwc")));
    EXPECT_TRUE(f.access.defaultKeyTableRead());
    EXPECT_EQ(f.opcodes().front(), kOpReadDefaultKeyTable);
    EXPECT_EQ(countOf(f.opcodes(), kOpWriteKeyTable), 30u);
    EXPECT_TRUE(f.prompter.messages.empty());
}

// A folder stands where the cache file goes, so the cache can't be written, whoever runs the
// test (root included).
TEST(ProfileStore, ARefreshWhoseCacheWriteFailsStillTakesWhatWasRead) {
    StoreFixture f;
    {
        SettingsImage other;
        other.content().macros = {macro(1, u"kept")};
        other.content().setRecord(1, 0x1E, recordOf(KeyFunctionType::Disabled));
        WorkingCopy copy;
        ASSERT_TRUE(writeToKeyboard(other, copy, f.access, f.prompter, true));
    }
    const std::filesystem::path cache = f.store.cachePath();
    std::filesystem::create_directories(cache);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(f.store.refreshFromKeyboard().ok());
    const std::string err = ::testing::internal::GetCapturedStderr();

    const ImageContent& content = f.settings.content();
    EXPECT_EQ(content.record(1, 0x1E).type, KeyFunctionType::Disabled);
    ASSERT_EQ(content.macros.size(), 1u) << "the macros are not lost for the next Apply";
    EXPECT_EQ(content.macros[0].name, u"kept");
    EXPECT_EQ(f.prompter.messages,
              std::vector<std::string>{"The keyboard's settings were read, but they could not be "
                                       "saved in the file " +
                                       cache.string() +
                                       ". Please check that its folder can be written and that "
                                       "the disk is not full."});
    EXPECT_NE(err.find(cache.string()), std::string::npos) << err;
    EXPECT_NE(err.find("could not be written"), std::string::npos) << err;

    // The stale cache is not left behind to be taken for the keyboard's settings later.
    EXPECT_FALSE(std::filesystem::exists(cache));

    // A keyboard that can't be read is not a cache failure: no message here (the window asks
    // whether to read again), and the image keeps what was read before.
    f.prompter.messages.clear();
    f.link.keyboard.setFaultPlan({.removeAfterReports = 3});
    EXPECT_FALSE(f.store.refreshFromKeyboard().ok());
    EXPECT_EQ(f.settings.content().record(1, 0x1E).type, KeyFunctionType::Disabled);
    EXPECT_TRUE(f.workingCopy.mirror.imageIsStandIn);
    EXPECT_TRUE(f.prompter.messages.empty());
}

// A macro area header whose length the macro memory can't hold reads as no macros; nothing past
// the 16 header bytes is asked for, and the key tables read before it are kept.
TEST(ProfileStore, AMacroAreaLengthAboveTheMacroMemoryReadsAsNoMacros) {
    struct Case {
        const char* name;
        std::uint16_t length;  // 0: the macro memory's size
        std::size_t macroAreaReports;
    };
    const Case cases[] = {
        {"0xFFFF", 0xFFFF, 1},
        {"one byte above the macro memory", 32641, 1},
        {"shorter than the header", 8, 1},
        {"exactly the macro memory: read whole", 0, 1 + (32640 + 55) / 56},
    };
    for (const Case& c : cases) {
        StoreFixture f;
        ASSERT_EQ(f.access.macroSpace(), 32640);
        sim::FirmwareMemory memory = f.link.keyboard.memory();
        const std::uint16_t length = c.length != 0 ? c.length : 32640;
        memory.macroArea[2] = static_cast<std::uint8_t>(length & 0xFF);
        memory.macroArea[3] = static_cast<std::uint8_t>(length >> 8);
        memory.macroArea[4] = 1;                                    // one macro claimed
        std::fill_n(memory.keyTables.begin() + 512 + 3 * 9, 3, 0);  // profile 1, position 9
        f.link.keyboard.setMemory(memory);

        EXPECT_TRUE(f.store.refreshFromKeyboard().ok()) << c.name;
        EXPECT_EQ(countOf(f.opcodes(), kOpReadMacroArea), c.macroAreaReports) << c.name;
        EXPECT_TRUE(f.settings.content().macros.empty()) << c.name;
        EXPECT_EQ(f.settings.content().record(1, 0x029).type, KeyFunctionType::Disabled)
            << c.name << ": the read was not thrown away";

        f.link.keyboard.trace().clear();
        ASSERT_EQ(f.store.backupKeyboardToFile(f.file("backup.fwc")), 1) << c.name;
        EXPECT_EQ(countOf(f.opcodes(), kOpReadMacroArea), c.macroAreaReports) << c.name;
        const auto bytes = readBytes(f.file("backup.fwc"));
        EXPECT_EQ(bytes.size(), kImageSize) << c.name;
        EXPECT_EQ(readU16(bytes, 14), 0) << c.name;
    }
}

MacroBlock macroWithId(std::uint16_t id, std::uint8_t cycles = 1) {
    MacroBlock block = macro(id, u"m");
    block.cycles = cycles;
    return block;
}

TEST(ProfileStore, MacroIdentifiersOutside1To100OrRepeatedAreRefused) {
    const std::vector<std::uint16_t> cases[] = {{0}, {101}, {1, 0xFFFF}, {3, 5, 3}};
    for (const auto& identifiers : cases) {
        StoreFixture f;
        ImageContent content = defaultImageContent();
        for (std::uint16_t id : identifiers) {
            content.macros.push_back(macroWithId(id));
        }
        const std::vector<std::uint8_t> bytes = encodeProfileFile(content);
        ASSERT_EQ(checkProfileHeader(bytes, bytes.size()), ProfileFileCheck::Valid);
        writeBytes(f.file("ids.fwc"), bytes);
        f.settings.content().setRecord(0, 1, recordOf(KeyFunctionType::Disabled));

        EXPECT_FALSE(f.store.importFrom(f.file("ids.fwc"))) << identifiers.front();
        EXPECT_EQ(f.store.lastCheck(), ProfileFileCheck::MacroIdentifiers);
        EXPECT_EQ(f.prompter.messages, (std::vector<std::string>{formatErrorText(f.file("ids.fwc")),
                                                                 std::string(kImportFailedText)}));
        EXPECT_TRUE(f.opcodes().empty());
        EXPECT_EQ(f.settings.content().record(0, 1).type, KeyFunctionType::Disabled);
        EXPECT_FALSE(readProfileFile(f.file("ids.fwc"))) << "nor is it taken as a cache file";
    }
}

TEST(ProfileStore, CyclesOutside1To255AreBroughtIntoRangeOnLoad) {
    StoreFixture f;
    ImageContent content = defaultImageContent();
    content.macros = {macroWithId(1, 0), macroWithId(2, 255)};
    const std::vector<std::uint8_t> bytes = encodeProfileFile(content);
    ASSERT_EQ(bytes[kImageSize + 500], 0) << "the file says 0 cycles";
    writeBytes(f.file("cycles.fwc"), bytes);

    ASSERT_TRUE(f.store.importFrom(f.file("cycles.fwc")));
    ASSERT_EQ(f.settings.content().macros.size(), 2u);
    EXPECT_EQ(f.settings.content().macros[0].cycles, 1);
    EXPECT_EQ(f.settings.content().macros[1].cycles, 255);
    // The keyboard's macro area: entries after the 16-byte header and two offsets; cycles at +2.
    const sim::FirmwareMemory memory = f.link.keyboard.memory();
    const std::size_t first = readU16(memory.macroArea, 16);
    const std::size_t second = readU16(memory.macroArea, 18);
    EXPECT_EQ(memory.macroArea[first + 2], 1);
    EXPECT_EQ(memory.macroArea[second + 2], 255);
}

// check, show, restore, the window's import and the cache load all read through the checked
// reader: the file of 2048 records sharing one text comes in at its own size, each record with
// the text and the text stored once.
TEST(ProfileStore, AFileOfRecordsSharingOneTextIsImportedWithTheTextOnce) {
    StoreFixture f;
    const std::u16string text(20000, u'z');
    writeBytes(f.file("shared.fwc"),
               testing::craftedProfileFile(testing::utf16Bytes(text), testing::allRecordsAt(0)));
    const ProfileFileReading reading = f.store.checkAndReadProfileFile(f.file("shared.fwc"));
    ASSERT_EQ(reading.result, 1);
    ASSERT_TRUE(reading.content);
    EXPECT_EQ(reading.content->sideTextTotal(), 2 * (text.size() + 1));

    ASSERT_TRUE(f.store.importFrom(f.file("shared.fwc")));
    EXPECT_EQ(f.settings.content().sideTexts[0], text);
    EXPECT_TRUE(
        f.settings.content().sideTexts[2047].sharesStorageWith(f.settings.content().sideTexts[0]));
    EXPECT_EQ(f.settings.content().sideTextTotal(), 2 * (text.size() + 1));
    EXPECT_EQ(std::filesystem::file_size(f.file("shared.fwc")), kImageSize + 2 * (text.size() + 1));
    ASSERT_TRUE(f.store.exportTo(f.file("again.fwc")));
    EXPECT_EQ(std::filesystem::file_size(f.file("again.fwc")), kImageSize + 2 * (text.size() + 1))
        << "saved again, the text is written once";
}

}  // namespace
}  // namespace quillmar
