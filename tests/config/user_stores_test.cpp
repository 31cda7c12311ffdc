// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <fstream>

#include "config/app_profile_store.h"
#include "config/file_io.h"
#include "config/user_registry.h"
#include "config/xdg_dirs.h"
#include "tests/config/temp_folder.h"

namespace quillmar {
namespace {

using testing::ScopedEnvironment;
using testing::TempFolder;

// open creates the "Tarnel TK7400QX" folder below the given config home as soon as it is called,
// before any value is written; registry.ini is the key's file inside it.
TEST(UserRegistryKey, OpenCreatesTheKeyFolderBelowTheConfigHome) {
    TempFolder home;
    const auto key = UserRegistryKey::open(home / "config");
    ASSERT_TRUE(key.isOpen());
    EXPECT_EQ(key.file(), home / "config" / "Tarnel TK7400QX" / "registry.ini");
    EXPECT_TRUE(std::filesystem::is_directory(home / "config" / "Tarnel TK7400QX"));
}

TEST(UserRegistryKey, DwordValuesRoundTrip) {
    TempFolder home;
    const auto key = UserRegistryKey::open(home.path());
    // A fresh key reports Missing and reads nullopt until something is written.
    EXPECT_EQ(key.valueType("dwLanguageId"), RegistryValueType::Missing);
    EXPECT_EQ(key.readDword("dwLanguageId"), std::nullopt);
    ASSERT_TRUE(key.writeDword("dwLanguageId", 0x0409));
    EXPECT_EQ(key.valueType("dwLanguageId"), RegistryValueType::Dword);
    // Value names match case-insensitively: "DWLANGUAGEID" finds the value written as
    // "dwLanguageId".
    EXPECT_EQ(key.readDword("DWLANGUAGEID"), 0x0409u);
    ASSERT_TRUE(key.writeDword("dwLanguageId", 0xFFFFFFFF));
    EXPECT_EQ(key.readDword("dwLanguageId"), 0xFFFFFFFFu);
    // The stored form is a [Values] section with name=dword: and eight upper-case hex digits. The
    // second write replaced the first line instead of adding one, and the name keeps the case it
    // was written with.
    EXPECT_EQ(readWholeFile(key.file()), "[Values]\ndwLanguageId=dword:FFFFFFFF\n");
}

// The raw text after "v=" in the file, and the type valueType must report for it.
struct TypeCase {
    std::string stored;
    RegistryValueType type;
};

class RegistryValueTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(RegistryValueTypes, AValueOfAnotherTypeIsNotReadAsDword) {
    TempFolder home;
    const auto key = UserRegistryKey::open(home.path());
    // The file is written directly, without going through writeDword, so the parser sees exactly
    // this text. This works only because open already created the folder.
    std::ofstream(key.file()) << "[Values]\nv=" << GetParam().stored << "\n";
    EXPECT_EQ(key.valueType("v"), GetParam().type);
    if (GetParam().type != RegistryValueType::Dword) {
        EXPECT_EQ(key.readDword("v"), std::nullopt);
    }
}

// The "dword:" prefix is case-insensitive and takes one to eight hex digits with no "0x"; "sz:"
// marks a string. A bare number, an empty digit part, nine digits or an empty value are Other, not
// Missing, because the name exists.
INSTANTIATE_TEST_SUITE_P(Cases, RegistryValueTypes,
                         ::testing::Values(TypeCase{"dword:0000040e", RegistryValueType::Dword},
                                           TypeCase{"DWORD:1", RegistryValueType::Dword},
                                           TypeCase{"sz:1033", RegistryValueType::String},
                                           TypeCase{"1033", RegistryValueType::Other},
                                           TypeCase{"dword:", RegistryValueType::Other},
                                           TypeCase{"dword:12345678A", RegistryValueType::Other},
                                           TypeCase{"dword:0x409", RegistryValueType::Other},
                                           TypeCase{"", RegistryValueType::Other}));

TEST(UserRegistryKey, StringValuesKeepBlanks) {
    TempFolder home;
    const auto key = UserRegistryKey::open(home.path());
    // Leading and trailing blanks and embedded quotes must survive the round trip, so string
    // values are neither trimmed nor unquoted on read.
    ASSERT_TRUE(key.writeString("name", "  spaced \"quoted\"  "));
    EXPECT_EQ(key.readString("name"), "  spaced \"quoted\"  ");
    EXPECT_EQ(key.valueType("name"), RegistryValueType::String);
    EXPECT_EQ(key.readDword("name"), std::nullopt);
}

// A default-constructed key is not open: reads report Missing and writes return false. open with
// an empty path likewise gives a key that is not open.
TEST(UserRegistryKey, AKeyThatIsNotOpenReadsNothingAndWritesNothing) {
    const UserRegistryKey key;
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(key.valueType("dwLanguageId"), RegistryValueType::Missing);
    EXPECT_FALSE(key.writeDword("dwLanguageId", 1));
    EXPECT_FALSE(UserRegistryKey::open({}).isOpen());
}

TEST(UserRegistryKey, AConfigHomeThatCannotBeCreatedGivesAKeyThatIsNotOpen) {
    TempFolder home;
    std::ofstream(home / "file") << "x";
    // The config home is a regular file, so the key folder cannot be made below it; open reports
    // this through isOpen and does not throw.
    EXPECT_FALSE(UserRegistryKey::open(home / "file").isOpen());
}

TEST(UserRegistryKey, OpenDefaultFollowsXdgConfigHome) {
    TempFolder home;
    ScopedEnvironment config("XDG_CONFIG_HOME", (home / "cfg").c_str());
    EXPECT_EQ(UserRegistryKey::openDefault().file(),
              home / "cfg" / "Tarnel TK7400QX" / "registry.ini");
}

TEST(AppProfileStore, StringsAndNumbersInTheProfilesSection) {
    TempFolder home;
    // The store's file is Quillmar_Orvanta/Tarnel TK7400QX.ini below the given home. Before any
    // write, both getters return the caller's default.
    const AppProfileStore store(home.path());
    EXPECT_EQ(store.file(), home / "Quillmar_Orvanta" / "Tarnel TK7400QX.ini");
    EXPECT_EQ(store.getString("PROFILES", "PROFILE01", "none"), "none");
    EXPECT_EQ(store.getInt("PROFILES", "Flip", 0), 0);
    ASSERT_TRUE(store.writeString("PROFILES", "PROFILE01", "/home/u/a.fwc"));
    ASSERT_TRUE(store.writeInt("PROFILES", "Flip", 1));
    ASSERT_TRUE(store.writeString("PROFILES", "\xE5\xBD\x95\xE5\x88\xB6", "1"));
    // Section and key names match case-insensitively, and a non-ASCII UTF-8 key name works as a
    // key too.
    EXPECT_EQ(store.getString("profiles", "profile01"), "/home/u/a.fwc");
    EXPECT_EQ(store.getInt("PROFILES", "flip", 0), 1);
    EXPECT_EQ(store.getInt("PROFILES", "\xE5\xBD\x95\xE5\x88\xB6", 0), 1);
}

TEST(AppProfileStore, ValuesThatAreNotNumbersGiveTheDefault) {
    TempFolder home;
    const AppProfileStore store(home.path());
    // getInt needs the whole value to be a decimal integer within int's range. Empty text,
    // letters, trailing junk, the overflowing "99999999999" and a doubled sign all give the
    // default.
    for (const char* text : {"", "abc", "1x", "99999999999", "--1"}) {
        ASSERT_TRUE(store.writeString("PROFILES", "Flip", text));
        EXPECT_EQ(store.getInt("PROFILES", "Flip", 7), 7) << text;
    }
    // Surrounding blanks are trimmed and one leading minus is accepted, so " -3 " reads as -3.
    ASSERT_TRUE(store.writeString("PROFILES", "Flip", " -3 "));
    EXPECT_EQ(store.getInt("PROFILES", "Flip", 7), -3);
}

TEST(AppProfileStore, WithoutAHomeNothingIsStored) {
    // A default-constructed store has no file: writes fail and reads give the default.
    const AppProfileStore store;
    EXPECT_FALSE(store.writeString("PROFILES", "Flip", "1"));
    EXPECT_EQ(store.getString("PROFILES", "Flip", "0"), "0");
}

TEST(XdgDirs, ConfigHomeFromTheEnvironment) {
    TempFolder home;
    // HOME points at the temporary folder so each fallback path is predictable.
    ScopedEnvironment homeVar("HOME", home.path().c_str());
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/somewhere/else");
        EXPECT_EQ(xdgConfigHome(), "/somewhere/else");
    }
    {
        // Only an absolute XDG_CONFIG_HOME is used; a relative one falls back to $HOME/.config.
        ScopedEnvironment config("XDG_CONFIG_HOME", "relative/path");  // ignored
        EXPECT_EQ(xdgConfigHome(), home / ".config");
    }
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(xdgConfigHome(), home / ".config");
        // openDefault builds its path on the same config home.
        EXPECT_EQ(AppProfileStore::openDefault().file(),
                  home / ".config" / "Quillmar_Orvanta" / "Tarnel TK7400QX.ini");
    }
    {
        // An empty XDG_DATA_HOME counts as unset, giving $HOME/.local/share.
        ScopedEnvironment data("XDG_DATA_HOME", "");
        EXPECT_EQ(xdgDataHome(), home / ".local" / "share");
    }
}

}  // namespace
}  // namespace quillmar
