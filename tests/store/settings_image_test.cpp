#include "store/settings_image.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "store_fixture.h"

namespace quillmar {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

KeyFunctionRecord recordOf(KeyFunctionType type, std::int32_t value = 0) {
    KeyFunctionRecord record;
    record.type = type;
    record.value = value;
    return record;
}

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

TEST(SettingsImage, AFileWithTwoMacrosAndTwoTextsHasTheHeaderTotalAsItsLength) {
    TempFolder temp;
    SettingsImage settings;
    ImageContent& content = settings.content();
    content.macros = {macro(1, u"one", 3), macro(2, u"two", 0)};
    content.setRecord(0, 0x1E, recordOf(KeyFunctionType::LaunchProgram, 999));
    content.sideTexts[0x1E] = std::u16string(4, u'x');  // 10 bytes with the terminator
    content.setRecord(1, 0x30, recordOf(KeyFunctionType::TextBlock, 5));
    content.sideTexts[512 + 0x30] = std::u16string(10, u'y');  // 22 bytes
    ASSERT_TRUE(settings.saveImageFile(temp / "two.fwc"));
    const auto bytes = readBytes(temp / "two.fwc");
    const std::size_t expected = 2 * 32512 + 32 + 32832;
    EXPECT_EQ(bytes.size(), expected);
    EXPECT_EQ(readU32(bytes, 8), expected);
    EXPECT_EQ(readU16(bytes, 14), 2);
    EXPECT_EQ(readU32(bytes, 16), 32u);
    EXPECT_EQ(checkProfileHeader(bytes, bytes.size()), ProfileFileCheck::Valid);
    // The texts are packed in record order, each record pointing at its own.
    EXPECT_EQ(content.record(0, 0x1E).value, 0);
    EXPECT_EQ(content.record(1, 0x30).value, 10);
    EXPECT_EQ(bytes[2 * 32512 + 32832 + 10], 'y');

    const std::optional<ImageContent> loaded = readProfileFile(temp / "two.fwc");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->image, content.image);
    EXPECT_EQ(loaded->macros, content.macros);
    EXPECT_EQ(loaded->sideTexts, content.sideTexts);
}

TEST(SettingsImage, OnlyTextsOfLaunchProgramAndTextBlockRecordsArePacked) {
    ImageContent content = defaultImageContent();
    content.setRecord(0, 1, recordOf(KeyFunctionType::LaunchProgram, 1234));  // no side text
    content.setRecord(0, 2, recordOf(KeyFunctionType::SingleKey, 0x1E));
    content.sideTexts[2] = u"orphan";  // a text on a record of type 2
    const std::vector<std::uint8_t> area = packSideTexts(content.image, content.sideTexts);
    EXPECT_EQ(content.record(0, 1).value, 1234) << "an empty entry packs nothing";
    EXPECT_EQ(content.record(0, 2).value, 0x1E);
    EXPECT_EQ(area.size(), 14u) << "the area keeps the total's size";
    EXPECT_EQ(std::count(area.begin(), area.end(), 0), 14) << "but the text is not written";
}

TEST(SettingsImage, TextOffsetsAreReadFromTheEvenByteAtOrBelowThem) {
    ImageContent content = defaultImageContent();
    content.setRecord(0, 5, recordOf(KeyFunctionType::TextBlock, 7));
    std::vector<std::uint8_t> file = encodeProfileFile(content);  // no texts: T = 0
    // Give it a text area of 12 bytes: "ab" at 0, "cd" at 6.
    const std::vector<std::uint8_t> area{'a', 0, 'b', 0, 0, 0, 'c', 0, 'd', 0, 0, 0};
    file.insert(file.end(), area.begin(), area.end());
    writeU32(file, 16, 12);
    KeyFunctionRecord record = recordOf(KeyFunctionType::TextBlock, 7);  // packing reset it
    record.toBytes(std::span<std::uint8_t, 16>(file.data() + recordOffset(5), 16));
    const std::optional<ImageContent> loaded = decodeProfileFile(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->sideTexts[5], std::u16string(u"cd"));
}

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
             writeU16(f, 14, 101);
             f.resize(32832 + 101 * 32512, 0);
         },
         false},
        {"huge text area", [](auto& f) { writeU32(f, 16, 0xFFFFFFFF); }, false},
        {"text area larger than the file", [](auto& f) { writeU32(f, 16, 4); }, false},
        {"wrong magic is not the loader's business", [](auto& f) { f[0] = 0; }, true},
        {"text offset outside the area",
         [](auto& f) {
             KeyFunctionRecord r = recordOf(KeyFunctionType::LaunchProgram, 0x7FFFFFF0);
             r.toBytes(std::span<std::uint8_t, 16>(f.data() + recordOffset(3), 16));
             writeU32(f, 16, 4);
             f.insert(f.end(), {'a', 0, 0, 0});
         },
         true},
        {"negative text offset",
         [](auto& f) {
             KeyFunctionRecord r = recordOf(KeyFunctionType::TextBlock, -2);
             r.toBytes(std::span<std::uint8_t, 16>(f.data() + recordOffset(3), 16));
             writeU32(f, 16, 4);
             f.insert(f.end(), {'a', 0, 0, 0});
         },
         true},
        {"unterminated text",
         [](auto& f) {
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

TEST(SettingsImage, AFailedLoadKeepsTheImage) {
    TempFolder temp;
    SettingsImage settings;
    settings.content().setRecord(0, 0x1E, recordOf(KeyFunctionType::Disabled));
    writeBytes(temp / "bad.fwc", std::vector<std::uint8_t>(100, 0x46));
    EXPECT_FALSE(settings.loadImageFile(temp / "bad.fwc"));
    EXPECT_FALSE(settings.loadImageFile(temp / "missing.fwc"));
    EXPECT_EQ(settings.content().record(0, 0x1E).type, KeyFunctionType::Disabled);
}

TEST(SettingsImage, DefaultImageWrittenToAFileIsExactlyTheImage) {
    TempFolder temp;
    SettingsImage settings;
    ASSERT_TRUE(settings.createDefaultImage(temp / "default", 0, false));
    const auto bytes = readBytes(temp / "default");
    ASSERT_EQ(bytes.size(), 32832u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), defaultImageContent().image.begin()));
}

TEST(SettingsImage, AFullDiskMakesTheSaveFailAndKeepsThePreviousFile) {
    TempFolder temp;
    SettingsImage settings;
    const auto path = temp / "cache";
    ASSERT_TRUE(settings.saveImageFile(path));
    const auto before = readBytes(path);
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
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        ++leftovers;
    }
    EXPECT_EQ(leftovers, 1u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace quillmar
