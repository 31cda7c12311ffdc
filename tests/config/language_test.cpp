// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/language.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "config/system_language.h"
#include "tests/config/temp_folder.h"
#include "tests/support/missing_texts.h"

namespace quillmar {
namespace {

using testing::ScopedEnvironment;
using testing::takeMissingTexts;
using testing::TempFolder;

// A program folder with two small language files and a per-user key in a temporary home.
class LanguageChoice : public ::testing::Test {
protected:
    // The expectations treat Lang040E.ini as the Chinese file and Lang0409.ini as the English one,
    // while Lang0000.ini serves only index 2. SHARED exists only in the Chinese file, and EMPTY is
    // present but empty in both.
    LanguageChoice() {
        std::ofstream(program_ / "Lang040E.ini")
            << "[TEXT]\nK=chinese\nEMPTY=\nSHARED=zh\n[LIGHT]\nUsb=zh usb\n[MODE]\n1=zh one\n";
        std::ofstream(program_ / "Lang0409.ini")
            << "[TEXT]\nK=english\nEMPTY=\n[LIGHT]\nUsb=en usb\n[MODE]\n1=en one\n";
        std::ofstream(program_ / "Lang0000.ini") << "[TEXT]\nK=neither\n";
    }

    // The system language is fixed to the given value and there is no override, so the chosen
    // language depends on it and on what key_ stores.
    LanguageTexts texts(std::uint16_t systemLanguage) const {
        return LanguageTexts(LanguageSetup{
            program_.path(), key_, [systemLanguage] { return systemLanguage; }, std::nullopt});
    }

    TempFolder program_;
    TempFolder home_;
    // Members are built in declaration order, so home_ already exists when key_ is opened inside
    // it.
    UserRegistryKey key_ = UserRegistryKey::open(home_.path());
};

// system is the system language fed in, chosen is the identifier expected to be picked and stored,
// and index is the resulting language index.
struct SystemLanguageCase {
    std::uint16_t system;
    std::uint32_t chosen;
    int index;
};

class FromSystemLanguage : public LanguageChoice,
                           public ::testing::WithParamInterface<SystemLanguageCase> {};

// With nothing stored, the mapped identifier is also written to dwLanguageId. Index 1 must then
// read the English file and index 0 the Chinese one.
TEST_P(FromSystemLanguage, WithoutAStoredChoiceTheSystemLanguageIsMappedAndStored) {
    const auto t = texts(GetParam().system);
    EXPECT_EQ(t.languageId(), GetParam().chosen);
    EXPECT_EQ(key_.readDword("dwLanguageId"), GetParam().chosen);
    EXPECT_EQ(t.languageIndex(), GetParam().index);
    EXPECT_EQ(t.text("K"), GetParam().index == 1 ? "english" : "chinese");
}

// Each listed identifier with low byte 09 maps to 0x0409, and the listed x04 identifiers map to
// 0x040E. 0x040E itself, given as a system language, maps to 0x0409 even though it names the
// Chinese file, and 0 maps to 0x0409 too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FromSystemLanguage,
    ::testing::Values(SystemLanguageCase{0x0C09, 0x0409, 1}, SystemLanguageCase{0x0809, 0x0409, 1},
                      SystemLanguageCase{0x1009, 0x0409, 1}, SystemLanguageCase{0x1409, 0x0409, 1},
                      SystemLanguageCase{0x1809, 0x0409, 1}, SystemLanguageCase{0x1C09, 0x0409, 1},
                      SystemLanguageCase{0x2009, 0x0409, 1}, SystemLanguageCase{0x2409, 0x0409, 1},
                      SystemLanguageCase{0x2809, 0x0409, 1}, SystemLanguageCase{0x2C09, 0x0409, 1},
                      SystemLanguageCase{0x0409, 0x0409, 1}, SystemLanguageCase{0x4009, 0x0409, 1},
                      // Chinese of every region gets the Chinese window.
                      SystemLanguageCase{0x0804, 0x040E, 0}, SystemLanguageCase{0x0404, 0x040E, 0},
                      SystemLanguageCase{0x0C04, 0x040E, 0}, SystemLanguageCase{0x1004, 0x040E, 0},
                      // Any other language, and an unknown one, gets English.
                      SystemLanguageCase{0x040E, 0x0409, 1}, SystemLanguageCase{0x0407, 0x0409, 1},
                      SystemLanguageCase{0x040C, 0x0409, 1}, SystemLanguageCase{0x0411, 0x0409, 1},
                      SystemLanguageCase{0, 0x0409, 1}));

// The desktop's locale as the user sets it, through to the window's language.
struct LocaleLanguageCase {
    // locale is the string given to languageIdOfLocale, and chosen is the identifier the texts
    // must end up with.
    const char* locale;
    std::uint32_t chosen;
};

class FromLocale : public LanguageChoice,
                   public ::testing::WithParamInterface<LocaleLanguageCase> {};

// The locale goes through languageIdOfLocale first. With nothing stored, only the zh locales lead
// to 0x040E.
TEST_P(FromLocale, TheDesktopLocaleChoosesChineseOnlyForChinese) {
    const std::uint16_t system = languageIdOfLocale(GetParam().locale);
    EXPECT_EQ(texts(system).languageId(), GetParam().chosen) << GetParam().locale;
}

// Both stored identifiers are taken as they stand, whatever the locale maps to.
TEST_P(FromLocale, AChoiceMadeInTheMenuWinsOverTheLocale) {
    const std::uint16_t system = languageIdOfLocale(GetParam().locale);
    for (const std::uint32_t chosen : {kLanguageEnglish, kLanguageChinese}) {
        ASSERT_TRUE(key_.writeDword("dwLanguageId", chosen));
        EXPECT_EQ(texts(system).languageId(), chosen) << GetParam().locale;
    }
}

// The third argument gives each instance a test name built from its locale.
INSTANTIATE_TEST_SUITE_P(
    Locales, FromLocale,
    ::testing::Values(
        LocaleLanguageCase{"en_US.UTF-8", 0x0409}, LocaleLanguageCase{"en_GB.UTF-8", 0x0409},
        LocaleLanguageCase{"en", 0x0409}, LocaleLanguageCase{"zh_CN.UTF-8", 0x040E},
        LocaleLanguageCase{"zh_TW.UTF-8", 0x040E}, LocaleLanguageCase{"zh_HK.UTF-8", 0x040E},
        LocaleLanguageCase{"zh", 0x040E}, LocaleLanguageCase{"de_DE.UTF-8", 0x0409},
        LocaleLanguageCase{"fr_FR.UTF-8", 0x0409}, LocaleLanguageCase{"hu_HU.UTF-8", 0x0409},
        LocaleLanguageCase{"ja_JP", 0x0409}, LocaleLanguageCase{"C", 0x0409},
        LocaleLanguageCase{"POSIX", 0x0409}, LocaleLanguageCase{"xx_YY", 0x0409}),
    [](const ::testing::TestParamInfo<LocaleLanguageCase>& locale) {
        // Every character that is not a letter or digit becomes '_', so "en_US.UTF-8" names the
        // case en_US_UTF_8. The cast to unsigned char keeps std::isalnum defined for bytes above
        // 127.
        std::string name;
        for (const char c : std::string(locale.param.locale)) {
            name.push_back(std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_');
        }
        return name;
    });

// 0x0407 has no language file, yet it is kept and stored unchanged. Its index is 0, so its texts
// come from the Chinese file.
TEST_F(LanguageChoice, AStoredChoiceIsKeptEvenWhenItNamesNoFile) {
    ASSERT_TRUE(key_.writeDword("dwLanguageId", 0x0407));
    const auto t = texts(0x0409);
    EXPECT_EQ(t.languageId(), 0x0407u);
    EXPECT_EQ(t.languageIndex(), 0);
    EXPECT_EQ(t.text("K"), "chinese");
    EXPECT_EQ(key_.readDword("dwLanguageId"), 0x0407u);
}

// A string under dwLanguageId counts as no choice. The system language 0x0809 maps to 0x0409,
// which is then stored as a DWORD.
TEST_F(LanguageChoice, AStoredValueOfTheWrongTypeIsChosenAgain) {
    ASSERT_TRUE(key_.writeString("dwLanguageId", "1033"));
    EXPECT_EQ(texts(0x0809).languageId(), 0x0409u);
    EXPECT_EQ(key_.valueType("dwLanguageId"), RegistryValueType::Dword);
    EXPECT_EQ(key_.readDword("dwLanguageId"), 0x0409u);
}

// A stored zero is not a choice either. The system language 0x0804 maps to 0x040E, which replaces
// the zero.
TEST_F(LanguageChoice, AStoredZeroIsChosenAgain) {
    ASSERT_TRUE(key_.writeDword("dwLanguageId", 0));
    EXPECT_EQ(texts(0x0804).languageId(), 0x040Eu);
    EXPECT_EQ(key_.readDword("dwLanguageId"), 0x040Eu);
}

// The same object answers from the Chinese file once the stored value changes, so the choice is
// not fixed at construction.
TEST_F(LanguageChoice, TheChoiceIsReadAgainAtEveryLookup) {
    const auto t = texts(0x0409);
    EXPECT_EQ(t.text("K"), "english");
    ASSERT_TRUE(key_.writeDword("dwLanguageId", 0x040E));
    EXPECT_EQ(t.text("K"), "chinese");
}

// With a default-constructed UserRegistryKey the choice is not stored, so the file of key_ is
// never created.
TEST_F(LanguageChoice, WithoutARegistryKeyNothingIsWrittenAndTheSystemLanguageDecides) {
    const LanguageTexts t(LanguageSetup{program_.path(), UserRegistryKey{},
                                        [] { return std::uint16_t{0x0C09}; }, std::nullopt});
    EXPECT_EQ(t.languageId(), 0x0409u);
    EXPECT_FALSE(std::filesystem::exists(key_.file()));
}

// The override 0x0409 beats the system language 0x0804, and dwLanguageId stays unwritten.
TEST_F(LanguageChoice, AnOverrideWinsAndLeavesTheRegistryAlone) {
    const LanguageTexts t(
        LanguageSetup{program_.path(), key_, [] { return std::uint16_t{0x0804}; }, 0x0409});
    EXPECT_EQ(t.languageId(), 0x0409u);
    EXPECT_EQ(t.text("K"), "english");
    EXPECT_EQ(key_.valueType("dwLanguageId"), RegistryValueType::Missing);
}

// A missing key gives "#Error" while an empty value gives "". The lookup does not fall back to the
// other language, but an explicit index 0 reads the Chinese file.
TEST_F(LanguageChoice, MissingKeyIsErrorAndEmptyValueIsEmpty) {
    const auto t = texts(0x0409);
    EXPECT_EQ(t.text("NOT_THERE"), "#Error");
    EXPECT_EQ(t.text("EMPTY"), "");
    EXPECT_EQ(t.text("SHARED"), "#Error");  // only in the other language
    EXPECT_EQ(t.text("SHARED", 0), "zh");
    // Every lookup that found nothing was reported (and only those).
    EXPECT_EQ(takeMissingTexts(), (std::vector<std::string>{"Lang0409.ini [TEXT] NOT_THERE",
                                                            "Lang0409.ini [TEXT] SHARED"}));
}

// Indexes 0 and 1 pick the two language files, and 2 and 3 both read Lang0000.ini. Indexes 5 and
// -1 read the Chinese file.
TEST_F(LanguageChoice, TheIndexSelectsTheFile) {
    const auto t = texts(0x0409);
    EXPECT_EQ(t.text("K", 0), "chinese");
    EXPECT_EQ(t.text("K", 1), "english");
    EXPECT_EQ(t.text("K", 2), "neither");
    EXPECT_EQ(t.text("K", 3), "neither");
    EXPECT_EQ(t.text("K", 5), "chinese");
    EXPECT_EQ(t.text("K", -1), "chinese");
}

// lightText and modeText read the LIGHT and MODE sections of the chosen file. After the stored
// choice changes, the object made for English reads Chinese, and "usb" matches "Usb" without case.
TEST_F(LanguageChoice, LightAndModeTextsUseTheChosenLanguage) {
    const auto english = texts(0x0409);
    EXPECT_EQ(english.lightText("Usb"), "en usb");
    EXPECT_EQ(english.modeText("1"), "en one");
    EXPECT_EQ(english.modeText("21"), "#Error");
    EXPECT_EQ(takeMissingTexts(), std::vector<std::string>{"Lang0409.ini [MODE] 21"});
    ASSERT_TRUE(key_.writeDword("dwLanguageId", 0x040E));
    EXPECT_EQ(english.lightText("usb"), "zh usb");
}

// Without the file every key gives "#Error", and each such lookup is reported like a missing key.
TEST_F(LanguageChoice, AMissingLanguageFileGivesErrorTexts) {
    std::filesystem::remove(program_ / "Lang0409.ini");
    EXPECT_EQ(texts(0x0409).text("K"), "#Error");
    EXPECT_EQ(takeMissingTexts(), std::vector<std::string>{"Lang0409.ini [TEXT] K"});
}

// record keeps "file|section|key" in a function-local static, so the capture-free function can be
// passed as a plain pointer.
TEST_F(LanguageChoice, TheMissingTextHookSeesTheFileSectionAndKey) {
    struct Seen {
        static void record(const std::filesystem::path& file, std::string_view section,
                           std::string_view key) {
            last() = file.string() + "|" + std::string(section) + "|" + std::string(key);
        }
        static std::string& last() {
            static std::string text;
            return text;
        }
    };
    // While this hook is set, reports reach Seen instead of the list read by takeMissingTexts.
    setMissingTextHook(&Seen::record);
    const auto t = texts(0x0409);
    EXPECT_EQ(t.text("K"), "english");
    EXPECT_EQ(Seen::last(), "");  // found texts are not reported
    EXPECT_EQ(t.lightText("Gone"), "#Error");
    // The value is copied before the hook is cleared. It holds the full path of the file in the
    // program folder.
    const std::string seen = Seen::last();
    setMissingTextHook(nullptr);
    EXPECT_EQ(t.text("ALSO_GONE"), "#Error");  // no hook: only the marker
    // The shared hook is restored so later tests still collect their reports.
    setMissingTextHook(&testing::recordMissingText);
    EXPECT_EQ(seen, (program_.path() / "Lang0409.ini").string() + "|LIGHT|Gone");
}

// The free functions use whatever was installed last, so previous is installed again at the end.
// overrideLanguage(0x040E) switches the default lookups to Chinese, while an explicit index still
// picks its own file, and std::nullopt removes the override.
TEST_F(LanguageChoice, TheProcessWideTextsCanBeReplaced) {
    const auto previous = languageTexts();
    installLanguageTexts(std::make_shared<const LanguageTexts>(texts(0x0409)));
    EXPECT_EQ(text("K"), "english");
    EXPECT_EQ(languageIndex(), 1);
    overrideLanguage(0x040E);
    EXPECT_EQ(languageId(), 0x040Eu);
    EXPECT_EQ(text("K"), "chinese");
    EXPECT_EQ(text("K", 1), "english");
    EXPECT_EQ(lightText("Usb"), "zh usb");
    EXPECT_EQ(modeText("1"), "zh one");
    overrideLanguage(std::nullopt);
    EXPECT_EQ(text("K"), "english");
    installLanguageTexts(previous);
}

// The file name holds the identifier in upper-case hex padded to four digits, and longer values
// are not cut, as "LangABCDE.ini" shows. Index 4 gives 0x040E again, and 0x0407, which has no
// file, has index 0.
TEST(LanguageTable, IdentifiersAndFileNames) {
    EXPECT_EQ(languageIdOfIndex(0), 0x040Eu);
    EXPECT_EQ(languageIdOfIndex(1), 0x0409u);
    EXPECT_EQ(languageIdOfIndex(2), 0u);
    EXPECT_EQ(languageIdOfIndex(3), 0u);
    EXPECT_EQ(languageIdOfIndex(4), 0x040Eu);
    EXPECT_EQ(languageFileName(0x040E), "Lang040E.ini");
    EXPECT_EQ(languageFileName(0x0409), "Lang0409.ini");
    EXPECT_EQ(languageFileName(0), "Lang0000.ini");
    EXPECT_EQ(languageFileName(0xABCDE), "LangABCDE.ini");
    EXPECT_EQ(languageIndexOfId(0x0407), 0);
}

// defaultSetup takes the per-user key from XDG_CONFIG_HOME, the program folder from
// QUILLMAR_DATA_DIR and the system language from LC_ALL. en_AU leads to 0x0409, which is then
// stored under the given home.
TEST(LanguageDefaults, TheDefaultSetupFollowsTheEnvironment) {
    TempFolder home;
    TempFolder program;
    std::ofstream(program / "Lang0409.ini") << "[TEXT]\nK=english\n";
    ScopedEnvironment config("XDG_CONFIG_HOME", home.path().c_str());
    ScopedEnvironment data("QUILLMAR_DATA_DIR", program.path().c_str());
    ScopedEnvironment all("LC_ALL", "en_AU.UTF-8");
    const LanguageTexts t(LanguageTexts::defaultSetup());
    EXPECT_EQ(t.text("K"), "english");
    EXPECT_EQ(UserRegistryKey::open(home.path()).readDword("dwLanguageId"), 0x0409u);
}

}  // namespace
}  // namespace quillmar
