#include "store/profile_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "macros/macro_area.h"
#include "shell/text_format.h"
#include "store/user_folder.h"
#include "store_fixture.h"

namespace quillmar {
namespace {

using testing::readBytes;
using testing::StoreFixture;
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
    EXPECT_EQ(f.prompter.messages[0],
              formatLanguageText(text("PROFILE_FORMAT_ERROR"), f.file("many.fwc").string()));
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
    EXPECT_EQ(f.prompter.messages[1], text("MAIN_PROMPT_INPORT"));
    EXPECT_TRUE(f.opcodes().empty());
    EXPECT_EQ(f.settings.content().record(0, 1).type, KeyFunctionType::Disabled)
        << "the image is untouched";

    // A valid header whose macro blocks are not in the file: refused the same way.
    std::vector<std::uint8_t> truncated = defaultImageBytes();
    writeImageHeader(truncated, 3, 0, 0);
    writeBytes(f.file("truncated.fwc"), truncated);
    f.prompter.messages.clear();
    EXPECT_FALSE(f.store.importFrom(f.file("truncated.fwc")));
    EXPECT_EQ(f.prompter.messages, std::vector<std::string>{text("MAIN_PROMPT_INPORT")});
    EXPECT_TRUE(f.opcodes().empty());
}

TEST(ProfileStore, ReadOnlyBackupsCanBeRestored) {
    StoreFixture f;
    ASSERT_TRUE(f.store.exportTo(f.file("ro.fwc")));
    ASSERT_EQ(::chmod(f.file("ro.fwc").c_str(), 0444), 0);
    EXPECT_TRUE(f.store.importFrom(f.file("ro.fwc")));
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
    EXPECT_EQ(f.store.refreshFromKeyboard(), 1);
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
    ASSERT_EQ(f.store.refreshFromKeyboard(), 1);
    const auto cacheBefore = readBytes(f.store.cachePath());
    f.settings.content().setRecord(0, 2, recordOf(KeyFunctionType::Disabled));

    f.link.keyboard.setFaultPlan({.removeAfterReports = 15});  // inside the second key table
    EXPECT_EQ(f.store.refreshFromKeyboard(), 1);
    EXPECT_EQ(readBytes(f.store.cachePath()), cacheBefore);
    // The image is valid: the default image, since the keyboard could not be read.
    EXPECT_EQ(f.settings.content().image, defaultImageContent().image);
    EXPECT_FALSE(f.link.keyboard.pluggedIn());
}

TEST(ProfileStore, SaveToCacheOnlyUpdatesAnExistingCache) {
    StoreFixture f;
    EXPECT_EQ(f.store.saveToCache(), 0);
    EXPECT_FALSE(std::filesystem::exists(f.store.cachePath()));
    ASSERT_EQ(f.store.refreshFromKeyboard(), 1);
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

}  // namespace
}  // namespace quillmar
