// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The texts of the two dialogs in both language files: the Chinese messages of the update dialog
// exactly as the product has always shown them (trailing blanks included), and an English text
// for every key.
#include <gtest/gtest.h>

#include <memory>

#include "config/language.h"
#include "tests/store/store_fixture.h"

namespace quillmar {
namespace {

// The texts of one shipped language file for the life of the object.
class LanguageFor {
public:
    // Saves the language texts installed before it, then installs texts loaded from the source
    // data folder, with both the language callback and the fixed id giving the id passed in, so
    // text() answers from that one language file.
    explicit LanguageFor(std::uint16_t id) : previous_(languageTexts()) {
        installLanguageTexts(std::make_shared<const LanguageTexts>(LanguageSetup{
            testing::sourceDataFolder(), UserRegistryKey{}, [id] { return id; }, id}));
    }
    // Puts the saved texts back, so a language set by one test does not leak into the next.
    ~LanguageFor() { installLanguageTexts(previous_); }
    // Copying is deleted so that exactly one object restores the saved texts.
    LanguageFor(const LanguageFor&) = delete;
    LanguageFor& operator=(const LanguageFor&) = delete;

private:
    // The texts that were installed when this object was made, restored by the destructor.
    std::shared_ptr<const LanguageTexts> previous_;
};

// Every key the profile manager and update dialogs look up; both language files are checked
// against this list, names spelled as the dialogs use them.
const char* const kDialogKeys[] = {"PROFILE_MANAGER",      "PROFILE_COLUMN_ACTIVE",
                                   "PROFILE_COLUMN_NAME",  "PROFILE_COLUMN_PATH",
                                   "PROFILE_ADD",          "PROFILE_LOAD",
                                   "PROFILE_DELETE",       "PROFILE_OK",
                                   "PROFILE_CANCLE",       "PROFILE_APPLY",
                                   "PROFILE_CREATE_ERROR", "PROFILE_LIST_WRITE_ERROR",
                                   "PROFILE_SWITCH_ERROR", "UPDATE_TITLE",
                                   "UPDATE_FILE_LABEL",    "UPDATE_OPEN",
                                   "UPDATE_START",         "UPDATE_CANCEL",
                                   "UPDATE_BACKUP",        "UPDATE_FILE_ERROR",
                                   "UPDATE_BOOT_ERROR",    "UPDATE_RUN_ERROR",
                                   "UPDATE_BACKUP_OK",     "UPDATE_BACKUP_ERROR"};

// The id used here is the one this file takes as the Chinese language file.
TEST(DialogTexts, TheChineseTextsAreTheProductsOwn) {
    LanguageFor chinese(0x040E);
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"UPDATE_FILE_ERROR", "请选择正确的更新文件! "},
        {"UPDATE_BOOT_ERROR", "无法进入Boot模式! "},
        {"UPDATE_RUN_ERROR", "无法执行更新文件! "},
        {"UPDATE_BACKUP_OK", "备份成功!"},
        {"UPDATE_BACKUP_ERROR", "备份失败,请重新备份!"},
        {"PROFILE_COLUMN_ACTIVE", "激活"},
        {"PROFILE_COLUMN_NAME", "名称"},
        {"PROFILE_COLUMN_PATH", "路径"},
        {"PROFILE_ADD", "添加"},
        {"PROFILE_LOAD", "载入"},
        {"PROFILE_DELETE", "删除"},
        {"UPDATE_START", "更新"},
        {"UPDATE_CANCEL", "取消更新"},
        {"UPDATE_BACKUP", "备份"},
    };
    // Exact comparison, so a missing or added trailing blank fails; the key is printed to show
    // which case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.key), c.text) << c.key;
    }
}

// A key missing from one file would show up as an empty text or as "#Error", so both are rejected
// for each language.
TEST(DialogTexts, EveryKeyHasATextInBothLanguages) {
    for (const std::uint16_t id : {std::uint16_t{0x0409}, std::uint16_t{0x040E}}) {
        LanguageFor language(id);
        for (const char* key : kDialogKeys) {
            const std::string value = text(key);
            EXPECT_FALSE(value.empty()) << id << " " << key;
            EXPECT_NE(value, "#Error") << id << " " << key;
        }
    }
    // Spot checks that the English file is really the one loaded, not just some non-empty text.
    LanguageFor english(0x0409);
    EXPECT_EQ(text("UPDATE_BACKUP_OK"), "Backup done.");
    EXPECT_EQ(text("PROFILE_MANAGER"), "Profile manager");
}

}  // namespace
}  // namespace quillmar
