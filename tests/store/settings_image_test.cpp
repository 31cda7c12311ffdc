// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/settings_image.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <set>

#include "crafted_profile_files.h"
#include "memory_bound.h"
#include "store/profile_file_reader.h"
#include "store_fixture.h"

namespace quillmar {
namespace {

using testing::allRecordsAt;
using testing::craftedProfileFile;
using testing::readBytes;
using testing::TempFolder;
using testing::TextRecord;
using testing::utf16Bytes;
using testing::writeBytes;

// Builds a key function record from a type and a raw value; the tests use the value as a text
// offset, a key code or a macro identifier, as the type needs.
KeyFunctionRecord recordOf(KeyFunctionType type, std::int32_t value = 0) {
    KeyFunctionRecord record;
    record.type = type;
    record.value = value;
    return record;
}

// Builds a macro of two cycles whose actions alternate on key code 0x1E, the third field going 0,
// 1, 0, … and the delay rising by 10; with actions = 3 that is {0,0x1E,0}, {10,0x1E,1},
// {20,0x1E,0}. An actions count of 0 gives a macro with no actions.
MacroBlock macro(std::uint16_t id, std::u16string name, std::size_t actions) {
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    block.cycles = 2;
    for (std::size_t i = 0; i < actions; ++i) {
        block.actions.push_back(
            {static_cast<std::uint32_t>(10 * i), 0x1E, static_cast<std::uint16_t>(i % 2)});
    }
    return block;
}

// Saving puts the macro blocks after the 32832-byte image and the text area after them, and the
// header's total at byte 8 must equal the file's real length.
TEST(SettingsImage, AFileWithTwoMacrosAndTwoTextsHasTheHeaderTotalAsItsLength) {
    TempFolder temp;
    SettingsImage settings;
    ImageContent& content = settings.content();
    content.macros = {macro(1, u"one", 3), macro(2, u"two", 0)};
    content.setRecord(0, 0x1E, recordOf(KeyFunctionType::LaunchProgram, 999));
    // Four code units plus the terminator at two bytes each: (4 + 1) * 2 = 10. Side texts are
    // indexed by profile * 512 + position, as 512 + 0x30 below shows.
    content.sideTexts[0x1E] = std::u16string(4, u'x');  // 10 bytes with the terminator
    content.setRecord(1, 0x30, recordOf(KeyFunctionType::TextBlock, 5));
    content.sideTexts[512 + 0x30] = std::u16string(10, u'y');  // 22 bytes
    ASSERT_TRUE(settings.saveImageFile(temp / "two.fwc"));
    const auto bytes = readBytes(temp / "two.fwc");
    // Two macro blocks of 32512 bytes each, a text area of 10 + 22 = 32 bytes and the image: 65024
    // + 32 + 32832 = 97888.
    const std::size_t expected = 2 * 32512 + 32 + 32832;
    EXPECT_EQ(bytes.size(), expected);
    EXPECT_EQ(readU32(bytes, 8), expected);
    EXPECT_EQ(readU16(bytes, 14), 2);
    EXPECT_EQ(readU32(bytes, 16), 32u);
    EXPECT_EQ(checkProfileHeader(bytes, bytes.size()), ProfileFileCheck::Valid);
    // The texts are packed in record order, each record pointing at its own.
    EXPECT_EQ(content.record(0, 0x1E).value, 0);
    EXPECT_EQ(content.record(1, 0x30).value, 10);
    // Byte 10 of the text area, which starts after the image and both macro blocks, is the first
    // code unit of the second text.
    EXPECT_EQ(bytes[2 * 32512 + 32832 + 10], 'y');

    const std::optional<ImageContent> loaded = readProfileFile(temp / "two.fwc");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->image, content.image);
    EXPECT_EQ(loaded->macros, content.macros);
    EXPECT_EQ(loaded->sideTexts, content.sideTexts);
}

// Packing sizes the area from every side text but writes only those of LaunchProgram and TextBlock
// records, and leaves the values of other records as they are.
TEST(SettingsImage, OnlyTextsOfLaunchProgramAndTextBlockRecordsArePacked) {
    ImageContent content = defaultImageContent();
    content.setRecord(0, 1, recordOf(KeyFunctionType::LaunchProgram, 1234));  // no side text
    content.setRecord(0, 2, recordOf(KeyFunctionType::SingleKey, 0x1E));
    content.sideTexts[2] = u"orphan";  // a text on a record of type 2
    const std::vector<std::uint8_t> area = packSideTexts(content.image, content.sideTexts);
    EXPECT_EQ(content.record(0, 1).value, 1234) << "an empty entry packs nothing";
    EXPECT_EQ(content.record(0, 2).value, 0x1E);
    // "orphan" is 6 code units plus the terminator: (6 + 1) * 2 = 14 bytes, reserved but left
    // zero.
    EXPECT_EQ(area.size(), 14u) << "the area keeps the total's size";
    EXPECT_EQ(std::count(area.begin(), area.end(), 0), 14) << "but the text is not written";
}

// An odd offset is rounded down to an even byte, so offset 7 reads from byte 6, where "cd" starts.
TEST(SettingsImage, TextOffsetsAreReadFromTheEvenByteAtOrBelowThem) {
    ImageContent content = defaultImageContent();
    content.setRecord(0, 5, recordOf(KeyFunctionType::TextBlock, 7));
    // With no side texts the encoded file has an empty text area, and packing has set record 5's
    // value to something other than 7.
    std::vector<std::uint8_t> file = encodeProfileFile(content);  // no texts: T = 0
    // Give it a text area of 12 bytes: "ab" at 0, "cd" at 6.
    const std::vector<std::uint8_t> area{'a', 0, 'b', 0, 0, 0, 'c', 0, 'd', 0, 0, 0};
    file.insert(file.end(), area.begin(), area.end());
    // The header's text area size at byte 16 must cover the 12 appended bytes, or the decoder
    // would not look at them.
    writeU32(file, 16, 12);
    KeyFunctionRecord record = recordOf(KeyFunctionType::TextBlock, 7);  // packing reset it
    record.toBytes(std::span<std::uint8_t, 16>(file.data() + recordOffset(5), 16));
    const std::optional<ImageContent> loaded = decodeProfileFile(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->sideTexts[5], std::u16string(u"cd"));
}

// Each case damages a valid default file and states whether decodeProfileFile still loads it. A
// file that loads must have no text on record 3, whatever its record says.
TEST(SettingsImage, MalformedFilesAreRefusedOrLoadedWithoutReadingPastTheirData) {
    ImageContent content = defaultImageContent();
    const std::vector<std::uint8_t> valid = encodeProfileFile(content);

    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool loads;
    };
    const Case cases[] = {
        {"short", [](auto& f) { f.resize(32831); }, false},
        {"empty", [](auto& f) { f.clear(); }, false},
        {"macro blocks beyond the end", [](auto& f) { writeU16(f, 14, 1); }, false},
        {"101 macro blocks",
         [](auto& f) {
             // The 101 blocks are really in the file, so only the count above 100 refuses it, not
             // a short read.
             writeU16(f, 14, 101);
             f.resize(32832 + 101 * 32512, 0);
         },
         false},
        {"huge text area", [](auto& f) { writeU32(f, 16, 0xFFFFFFFF); }, false},
        {"text area larger than the file", [](auto& f) { writeU32(f, 16, 4); }, false},
        {"wrong magic is not the loader's business", [](auto& f) { f[0] = 0; }, true},
        {"text offset outside the area",
         [](auto& f) {
             // An offset far past the 4-byte area: the file loads and the record gets no text.
             KeyFunctionRecord r = recordOf(KeyFunctionType::LaunchProgram, 0x7FFFFFF0);
             r.toBytes(std::span<std::uint8_t, 16>(f.data() + recordOffset(3), 16));
             writeU32(f, 16, 4);
             f.insert(f.end(), {'a', 0, 0, 0});
         },
         true},
        {"negative text offset",
         [](auto& f) {
             // A negative offset is refused for this record only; the rest of the file loads.
             KeyFunctionRecord r = recordOf(KeyFunctionType::TextBlock, -2);
             r.toBytes(std::span<std::uint8_t, 16>(f.data() + recordOffset(3), 16));
             writeU32(f, 16, 4);
             f.insert(f.end(), {'a', 0, 0, 0});
         },
         true},
        {"unterminated text",
         [](auto& f) {
             // "ab" fills the whole area with no zero unit after it, so no terminator is found and
             // no text is made.
             KeyFunctionRecord r = recordOf(KeyFunctionType::TextBlock, 0);
             r.toBytes(std::span<std::uint8_t, 16>(f.data() + recordOffset(3), 16));
             writeU32(f, 16, 4);
             f.insert(f.end(), {'a', 0, 'b', 0});
         },
         true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = valid;
        c.damage(file);
        const std::optional<ImageContent> loaded = decodeProfileFile(file);
        EXPECT_EQ(loaded.has_value(), c.loads) << c.name;
        if (loaded) {
            EXPECT_FALSE(loaded->sideTexts[3]) << c.name << ": the text is dropped";
        }
    }
}

std::vector<std::uint8_t> concat(std::vector<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Side texts of crafted files: found in one pass; records whose texts start at the same offset
// share one stored copy, a start inside another text or without a terminator gives none. The
// texts stored never hold more bytes than the text area.
TEST(SettingsImage, SideTextsOfCraftedFilesNeverOutgrowTheTextArea) {
    // 32767 code units plus the terminator, at two bytes each: 32768 * 2 = 65536 bytes.
    const std::u16string longText(32767, u'x');  // 65536 bytes with its terminator
    std::vector<TextRecord> everyOtherOffset;
    std::map<std::size_t, std::u16string> everyRecordLong;
    for (std::size_t i = 0; i < kKeyFunctionRecordCount; ++i) {
        // Offsets 0, 2, 4, …: each record starts one code unit into the text of the one before.
        everyOtherOffset.push_back(
            {i, KeyFunctionType::TextBlock, static_cast<std::int32_t>(2 * i)});
        everyRecordLong[i] = longText;
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> area;
        std::vector<TextRecord> records;
        std::map<std::size_t, std::u16string> texts;  // every other record has none
        std::size_t stored;                           // copies held
    };
    const Case cases[] = {
        {"2048 records sharing one offset: one copy for all", utf16Bytes(longText), allRecordsAt(0),
         everyRecordLong, 1},
        {"no terminator anywhere: no record gets a text",
         utf16Bytes(longText, false),
         everyOtherOffset,
         {},
         0},
        {"no terminator after the last text: only the terminated one is kept",
         concat({utf16Bytes(u"ok"), utf16Bytes(u"open", false)}),
         {{1, KeyFunctionType::TextBlock, 0}, {2, KeyFunctionType::TextBlock, 6}},
         {{1, u"ok"}},
         1},
        {"offset at the last byte of an even area: the empty text there",
         utf16Bytes(u"ab"),
         {{5, KeyFunctionType::TextBlock, 5}},
         {{5, u""}},
         1},
        {"offset at the last byte of an odd area: no room for a terminator",
         {'a', 0, 0, 0, 0},
         {{5, KeyFunctionType::TextBlock, 4}},
         {},
         0},
        {"a text starting inside another: dropped, the one after it kept",
         concat({utf16Bytes(u"abc"), utf16Bytes(u"d")}),
         {{1, KeyFunctionType::TextBlock, 0},
          {2, KeyFunctionType::LaunchProgram, 2},
          {3, KeyFunctionType::TextBlock, 8}},
         {{1, u"abc"}, {3, u"d"}},
         2},
        {"two records on each of two texts, in any record order",
         concat({utf16Bytes(u"one"), utf16Bytes(u"two")}),
         {{900, KeyFunctionType::LaunchProgram, 8},
          {3, KeyFunctionType::TextBlock, 0},
          {40, KeyFunctionType::TextBlock, 8},
          {700, KeyFunctionType::LaunchProgram, 1}},
         {{3, u"one"}, {700, u"one"}, {40, u"two"}, {900, u"two"}},
         2},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = craftedProfileFile(c.area, c.records);
        ASSERT_EQ(checkProfileHeader(file, file.size()), ProfileFileCheck::Valid) << c.name;
        const std::optional<ImageContent> loaded = decodeProfileFile(file);
        ASSERT_TRUE(loaded) << c.name;
        // The side text total counts each stored copy once, so sharing keeps it within the area.
        EXPECT_LE(loaded->sideTextTotal(), c.area.size()) << c.name;
        std::map<std::size_t, std::u16string> texts;
        std::set<const void*> stored;
        for (std::size_t i = 0; i < loaded->sideTexts.size(); ++i) {
            if (loaded->sideTexts[i]) {
                texts[i] = *loaded->sideTexts[i];
                // Records that share a text hold the same storage pointer, so the set's size
                // counts the copies.
                stored.insert(loaded->sideTexts[i].storage());
            }
        }
        EXPECT_EQ(texts.size(), c.texts.size()) << c.name;
        EXPECT_TRUE(texts == c.texts) << c.name;
        EXPECT_EQ(stored.size(), c.stored) << c.name;
        // Saved again, each stored text is written once, and it reads back the same.
        ImageContent again = *loaded;
        const std::vector<std::uint8_t> saved = encodeProfileFile(again);
        // Re-encoding writes each stored copy once and drops the texts that were not kept, so the
        // file can only shrink.
        EXPECT_LE(saved.size(), file.size()) << c.name;
        const std::optional<ImageContent> reread = decodeProfileFile(saved);
        ASSERT_TRUE(reread) << c.name;
        for (const auto& [record, text] : c.texts) {
            EXPECT_EQ(reread->sideTexts[record], text) << c.name << ", record " << record;
        }
    }
}

// A 1 MiB text shared by all 2048 records would make 2 GiB of copies; read from the disk, the
// file costs about its own size.
TEST(SettingsImage, ASharedTextIsReadInMemoryBoundedByTheFile) {
    TempFolder temp;
    // 524287 units plus the terminator: 524288 * 2 bytes = 1 MiB, so 2048 separate copies would be
    // 2 GiB.
    const std::u16string text(512 * 1024 - 1, u'y');
    writeBytes(temp / "shared.fwc", craftedProfileFile(utf16Bytes(text), allRecordsAt(0)));
    const int code = testing::runWithinMemory(64 << 20, [&] {
        const ProfileFileReading reading = readCheckedProfileFile(temp / "shared.fwc");
        SettingsImage settings;
        return reading.result == 1 && reading.content &&
               reading.content->sideTextTotal() == 2 * (text.size() + 1) &&
               settings.loadImageFile(temp / "shared.fwc") &&
               settings.content().sideTextTotal() == 2 * (text.size() + 1);
    });
    // runWithinMemory returns 0 when the work returned true within the bound.
    EXPECT_EQ(code, 0) << "1: wrong result, 2: out of memory";
}

// A file far longer than its header says: only the described bytes are read.
TEST(SettingsImage, OnlyTheBytesTheHeaderDescribesAreRead) {
    TempFolder temp;
    const ImageContent content = defaultImageContent();
    writeBytes(temp / "tail.fwc", {content.image.begin(), content.image.end()});
    // Growing the file adds a sparse tail that holds no disk space but would need 3 GiB of memory
    // if it were read.
    std::filesystem::resize_file(temp / "tail.fwc", std::uintmax_t{3} << 30);  // sparse 3 GiB
    const int code = testing::runWithinMemory(64 << 20, [&] {
        const ProfileFileReading reading = readCheckedProfileFile(temp / "tail.fwc");
        const std::optional<std::vector<std::uint8_t>> bytes =
            readDescribedBytes(temp / "tail.fwc");
        return reading.result == 1 && reading.content && reading.content->image == content.image &&
               bytes && bytes->size() == kImageSize;
    });
    EXPECT_EQ(code, 0) << "1: wrong result, 2: out of memory";
}

// Neither a malformed file nor a missing one may change the content already loaded.
TEST(SettingsImage, AFailedLoadKeepsTheImage) {
    TempFolder temp;
    SettingsImage settings;
    settings.content().setRecord(0, 0x1E, recordOf(KeyFunctionType::Disabled));
    // 100 bytes are fewer than the 32832-byte image the header check needs.
    writeBytes(temp / "bad.fwc", std::vector<std::uint8_t>(100, 0x46));
    EXPECT_FALSE(settings.loadImageFile(temp / "bad.fwc"));
    EXPECT_FALSE(settings.loadImageFile(temp / "missing.fwc"));
    EXPECT_EQ(settings.content().record(0, 0x1E).type, KeyFunctionType::Disabled);
}

// With no macros and no texts, the saved file is the image alone, byte for byte.
TEST(SettingsImage, DefaultImageWrittenToAFileIsExactlyTheImage) {
    TempFolder temp;
    SettingsImage settings;
    ASSERT_TRUE(settings.createDefaultImage(temp / "default", 0, false));
    const auto bytes = readBytes(temp / "default");
    ASSERT_EQ(bytes.size(), 32832u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), defaultImageContent().image.begin()));
}

// The save runs in a forked child, so the file-size limit binds only that process and not the rest
// of the tests.
TEST(SettingsImage, AFullDiskMakesTheSaveFailAndKeepsThePreviousFile) {
    TempFolder temp;
    SettingsImage settings;
    const auto path = temp / "cache";
    ASSERT_TRUE(settings.saveImageFile(path));
    const auto before = readBytes(path);
    // Image plus one 32512-byte macro block is 65344 bytes, past the 40000-byte limit set below.
    settings.content().macros = {macro(1, u"big", 4000)};

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file-size limit of 40000 bytes stands for a disk that fills up during the write.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{40000, 40000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(settings.saveImageFile(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report the failure";
    EXPECT_EQ(readBytes(path), before);
    std::size_t leftovers = 0;
    // Only the cache file may remain in the folder: nothing the failed save wrote is left there.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        ++leftovers;
    }
    EXPECT_EQ(leftovers, 1u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace quillmar
