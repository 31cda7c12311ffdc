// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shipped language files: both carry every key the program looks up, with a real text, and
// the texts that take an argument carry exactly the placeholder the program fills in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "config/file_io.h"
#include "config/ini_document.h"
#include "config/language.h"
#include "config/program_folder.h"
#include "config/text_encoding.h"
#include "keys/function_keys.h"
#include "keys/key_code_table.h"
#include "keys/media_keys.h"
#include "keys/mouse_actions.h"

namespace quillmar {
namespace {

// Every "TEXT" key that a window, message box, menu or list of the program shows, besides the
// key, media, mouse and function names of the key tables.
const char* const kTextKeys[] = {
    // main window, profiles and apply
    "MAIN_CAPTION", "MAIN_APPLY_PROMPT", "MAIN_HELP_PROMPT", "MAIN_CLOSE_PROMPT",
    "MAIN_MINIMIZE_PROMPT", "MAIN_MENU_PROMPT", "MAIN_NO_DEVICE_PROMPT",
    "MAIN_DEFAULT_MATRIX_PROMPT", "MAIN_PROMPT_DEFAULT", "MAIN_PROMPT_DEFAULT_LIGHTING",
    "MAIN_PROMPT_INPORT", "MAIN_REPORT_RATE_FAILED", "MAIN_SWITCH_COLOR_TEXT",
    "MAIN_SWITCH_FUNCTION_TEXT", "PROFILE_1", "PROFILE_2", "PROFILE_3", "PROFILE_MACRO",
    "PROFILE_DEFAULT", "PROFILE_OK", "PROFILE_CANCLE", "PROFILE_APPLY", "PROFILE_SELECT_PROMPT",
    "PROFILE_SEELCT_PROMPT2", "PROFILE_TIP", "DEFAULT_PROFILE_NAME", "MAIN_NO_PROFILE_NOTICE",
    "MAIN_SWITCH_APPLY_FAILED", "MAIN_REPORT_RATE_1", "MAIN_REPORT_RATE_2", "MAIN_REPORT_RATE_3",
    "MAIN_REPORT_RATE_4", "MAIN_LOCK_AB", "MAIN_LOCK_CAPS", "MAIN_LOCK_NUM", "MAIN_LOCK_SCROLL",
    "MAIN_D_KEY_UNUSED", "MAIN_FLIP_INDICATOR", "MAIN_FLIP_SWITCH", "MAIN_VERSION",
    "MAIN_COLOUR_RED", "MAIN_COLOUR_GREEN", "MAIN_COLOUR_BLUE", "MAIN_BUSY",
    // tray icon and menus
    "KEYBOARD_TRAY_DESC", "IDS_TrayTip_Keyboard", "MENU_1", "MENU_2", "MENU_3", "MENU_4", "MENU_11",
    "MENU_22", "MENU_33", "MENU_LANGUAGE", "MENU_LANGUAGE_ENGLISH", "MENU_LANGUAGE_CHINESE",
    // about box
    "LANG_ABOUT_TITLE", "GUANYU_JIESHAO", "GUANYU_BANQUAN", "LANG_ABOUT_OK",
    // profile files and writing to the keyboard
    "PROFILE_FORMAT_ERROR", "PROFILE_CACHE_WRITE_ERROR", "MAIN_BACKUP_ERROR", "PROFILE_NEW",
    "EXTRA_MACRO_TOO_LONG", "EXTRA_PROFILE_SPACE_TIGHT", "MAIN_APPLY_FAILED", "MAIN_READ_FAILED",
    "MAIN_NOT_READ", "WRITE_FAILED_NOT_READ", "KEYBOARD_DEFAULT_TABLE_UNREAD",
    "KEYBOARD_DEVICE_INFO_UNREAD", "WRITE_FAILED_NO_PROFILE", "WRITE_FAILED_MACROS_TOO_LONG",
    "WRITE_FAILED_MACRO_AREA", "WRITE_FAILED_KEY_TABLE", "READ_FAILED_PROFILE",
    "READ_FAILED_KEY_TABLE", "READ_FAILED_MACRO_AREA", "APPLY_CACHE_WRITE_ERROR",
    // key settings window and key descriptions
    "SINGLE_KEY", "MACRO_SETTING", "MULTI_MEDIA", "FUNCTION_KEY", "COMPOSITE_PROMPT_CLEAR",
    "COMPOSITE_PROMPT_OSK", "MACRO_OK", "MACRO_CANCLE", "IDS_MACRO_KB_KEY", "IDS_MACRO_MOU_KEY",
    "KEY_SETTING_TISHI", "MACRO_EDIT_TISHI", "MACRO_NAME_SETTING", "SINGLE_STATIC",
    "MEDIA_EDIT_TISHI", "FUNCTION_TISHI", "KEY_PROMPT_SET", "KEY_PROMPT_SINGLE", "KEY_PROMPT_MACRO",
    "KEY_PROMPT_MEDIA", "KEY_PROMPT_FUNCTION", "UNKNOWN_KEY",
    // key settings window: why nothing can be stored, the capture note, accessible names
    "COMPOSITE_NO_PROFILE", "COMPOSITE_CAPTURE_NOTE", "COMPOSITE_CAPTURE_IDLE",
    "COMPOSITE_CAPTURE_ARMED", "COMPOSITE_KEY_LIST", "COMPOSITE_MACRO_LIST", "COMPOSITE_MACRO_ADD",
    "COMPOSITE_MACRO_DELETE", "COMPOSITE_ACTION_LIST", "COMPOSITE_TITLE", "COMPOSITE_OSK_MISSING",
    "COMPOSITE_MACROS_TITLE",
    // keycap captions of the keyboard map
    "KEYCAP_MACRO", "KEYCAP_DISABLED", "KEYCAP_STOP_MACRO", "KEYCAP_PROGRAM", "KEYCAP_TEXT",
    "KEYCAP_FUNC1", "KEYCAP_FUNC2", "KEYCAP_FUNC3", "KEYCAP_FUNC4", "KEYCAP_FUNC5", "KEYCAP_FUNC6",
    "KEYCAP_FUNC7", "KEYCAP_FUNC8", "KEYCAP_FUNC9", "KEYCAP_FUNC10", "KEYCAP_FUNC11",
    // macro editor
    "A_RECORD", "MACRO_ACTION_RECORD", "MACRO_ACTION_STOP_RECORD", "A_DELETE", "A_CLEAR", "A_TOP",
    "A_UP", "A_DOWN", "A_BOTTOM", "RECORD_DELAY", "MACRO_ACTION_RECORD_DELAY", "MACRO_CYCLES",
    "MACRO_KEYS_TISHI", "MACRO_ACTION_TISHI", "MACRO_DELAY_MS", "MACRO_NEW_PREFIX", "MACRO_ERR_MAX",
    "MACRO_ACTION_ERR_DELAY_MAX", "MACRO_DELETE_CONFIRM_OF_KEYS", "MACRO_ACTION_CLEAR_CONFIRM",
    // profile manager: accessible names, column titles, messages
    "PROFILE_MANAGER", "PROFILE_COLUMN_ACTIVE", "PROFILE_COLUMN_NAME", "PROFILE_COLUMN_PATH",
    "PROFILE_ADD", "PROFILE_LOAD", "PROFILE_DELETE", "PROFILE_CREATE_ERROR",
    "PROFILE_LIST_WRITE_ERROR", "PROFILE_SWITCH_ERROR", "PROFILE_ROW_NAME",
    "PROFILE_ROW_NOT_ON_KEYBOARD", "PROFILE_LIST",
    // firmware update dialog: accessible names and messages, its entry in Button Menu 1139
    "UPDATE_TITLE", "UPDATE_FILE_LABEL", "UPDATE_OPEN", "UPDATE_START", "UPDATE_CANCEL",
    "UPDATE_BACKUP", "UPDATE_FILE_ERROR", "UPDATE_BOOT_ERROR", "UPDATE_RUN_ERROR",
    "UPDATE_BOOT_WARNING", "UPDATE_STARTED", "UPDATE_NO_FILE", "UPDATE_BACKUP_OK",
    "UPDATE_BACKUP_ERROR", "MENU_UPDATE",
    // macro action rows as a screen reader says them
    "MACRO_ROW_PRESS", "MACRO_ROW_RELEASE", "MACRO_ROW_DELAY",
    // the status note after an action, Help without a browser, the udev rule
    "MAIN_NOTE_APPLIED", "MAIN_NOTE_APPLY_FAILED", "MAIN_NOTE_BACKED_UP", "MAIN_NOTE_BACKUP_FAILED",
    "MAIN_NOTE_RESTORED", "MAIN_NOTE_RESTORE_REFUSED", "MAIN_NOTE_RESTORE_NOT_WRITTEN",
    "MAIN_NOTE_PROFILE", "MAIN_NOTE_PROFILE_FAILED", "MAIN_NOTE_FIRMWARE",
    "MAIN_NOTE_FIRMWARE_FAILED", "MAIN_NOTE_FOCUS_WAITING", "MAIN_HELP_OPEN_FAILED",
    "MAIN_NO_ACCESS_PROMPT",
    // file dialog filters and accessible names
    "FILE_FILTER_PROFILES", "FILE_FILTER_ALL", "MAIN_FACEBOOK", "MAIN_TWITTER", "MAIN_TEST",
    "PROFILE_TEST",
    // Undo and Redo with the name of their step
    "MENU_UNDO", "MENU_REDO", "MENU_UNDO_NONE", "MENU_REDO_NONE", "EDIT_STEP_KEY",
    "EDIT_STEP_MACROS", "EDIT_STEP_MARK", "EDIT_STEP_DEFAULTS",
    // the "Application profiles" dialog and its entry in Button Menu 1139
    "MENU_APP_PROFILES", "APP_PROFILES_TITLE", "APP_PROFILES_RULES",
    "APP_PROFILES_COLUMN_APPLICATION", "APP_PROFILES_COLUMN_PROFILE", "APP_PROFILES_PROFILE_OF",
    "APP_PROFILES_NEW", "APP_PROFILES_NEW_HINT", "APP_PROFILES_NEW_PROFILE", "APP_PROFILES_ADD",
    "APP_PROFILES_REMOVE", "APP_PROFILES_DEFAULT", "APP_PROFILES_LEAVE_ALONE",
    "APP_PROFILES_FOLLOW", "APP_PROFILES_OK", "APP_PROFILES_CANCEL", "APP_PROFILES_NOTE_WAYLAND",
    "APP_PROFILES_NOTE_NO_DISPLAY", "APP_PROFILES_DAMAGED", "APP_PROFILES_REPLACE_DAMAGED",
    "APP_PROFILES_SAVE_FAILED", "APP_PROFILES_BAD_NAME"};

// Every key the LIGHT section must hold. Each needs a non-empty text, and
// HoldNothingButTheKnownSectionsAndKeys also rejects any LIGHT key not listed here.
const char* const kLightKeys[] = {
    "Usb", "Deng", "Light", "FX", "Speed", "Color", "JColor", "DC", "Tool",
    // accessible names of the lighting panel's controls
    "Effect", "FXLeft", "FXRight", "FXUp", "FXDown", "FXOut", "FXIn", "ChoiceRed", "ChoiceYellow",
    "ChoiceGreen", "ChoiceBlue", "ToolColor", "ToolBase", "UserMode", "ModeName", "EditRed",
    "EditGreen", "EditBlue",
    // the swatches of the colour buttons (with ChoiceRed .. ChoiceBlue)
    "SwatchOrange", "SwatchCyan", "SwatchPurple", "SwatchPink", "SwatchWhite", "SwatchBlack",
    // the backlight switch and the hint shown while the lighting is edited
    "Backlight", "BacklightOn", "BacklightOff", "EditHint", "EditHintPaint",
    // the colour buttons' entry that opens the colour dialog
    "SwatchOther"};

// Texts filled in with one argument, and the placeholder each must carry.
const std::map<std::string, std::string> kPlaceholders{{"UNKNOWN_KEY", "%d"},
                                                       {"PROFILE_CREATE_ERROR", "%s"},
                                                       {"PROFILE_LIST_WRITE_ERROR", "%s"},
                                                       {"MACRO_ERR_MAX", "%d"},
                                                       {"MACRO_ROW_DELAY", "%d"},
                                                       {"MACRO_ACTION_ERR_DELAY_MAX", "%d"},
                                                       {"PROFILE_FORMAT_ERROR", "%s"},
                                                       {"PROFILE_CACHE_WRITE_ERROR", "%s"},
                                                       {"MAIN_APPLY_FAILED", "%s"},
                                                       {"MAIN_READ_FAILED", "%s"},
                                                       {"WRITE_FAILED_KEY_TABLE", "%d"},
                                                       {"READ_FAILED_KEY_TABLE", "%d"},
                                                       {"APPLY_CACHE_WRITE_ERROR", "%s"},
                                                       {"PROFILE_ROW_NAME", "%d"},
                                                       {"MAIN_NOTE_PROFILE", "%d"},
                                                       {"MAIN_NOTE_FOCUS_WAITING", "%d"},
                                                       {"MAIN_HELP_OPEN_FAILED", "%s"},
                                                       {"MAIN_NO_ACCESS_PROMPT", "%s"},
                                                       {"MENU_UNDO", "%s"},
                                                       {"MENU_REDO", "%s"},
                                                       {"EDIT_STEP_KEY", "%s"},
                                                       {"EDIT_STEP_MARK", "%s"},
                                                       {"APP_PROFILES_PROFILE_OF", "%s"},
                                                       {"APP_PROFILES_DAMAGED", "%s"},
                                                       {"APP_PROFILES_REPLACE_DAMAGED", "%s"},
                                                       {"APP_PROFILES_SAVE_FAILED", "%s"}};

// Reads QUILLMAR_SOURCE_DIR; an unset variable gives an empty path, which the callers treat as
// having no source tree.
std::filesystem::path sourceFolder() {
    const char* source = std::getenv("QUILLMAR_SOURCE_DIR");
    return source != nullptr ? std::filesystem::path(source) : std::filesystem::path{};
}

// Language files come from the source tree's data folder when the variable is set, otherwise from
// programFolder(), so the same checks run on either copy.
std::filesystem::path dataFolder() {
    const auto source = sourceFolder();
    return source.empty() ? programFolder() : source / "data";
}

// Builds the exact set of TEXT keys a file must have: the hand-written list plus the language keys
// of the key code, media, mouse and function tables. The set drops duplicates, so a key named both
// in kTextKeys and in a table counts once.
std::set<std::string> requiredTextKeys() {
    std::set<std::string> keys(std::begin(kTextKeys), std::end(kTextKeys));
    for (const KeyCodeRow& row : keyCodeTable()) {
        // Key code rows without a language key are skipped, while every media, mouse and function
        // entry is added as it stands.
        if (!row.languageKey.empty()) {
            keys.emplace(row.languageKey);
        }
    }
    for (const MediaKey& key : kMediaKeys) {
        keys.emplace(key.languageKey);
    }
    for (const MouseAction& action : kMouseActions) {
        keys.emplace(action.languageKey);
    }
    for (const std::string_view key : kFunctionKeyLanguageKeys) {
        keys.emplace(key);
    }
    return keys;
}

// MODE keys are the decimal strings "1" to "20". The set sorts them as strings, which does not
// matter because the tests compare whole sets.
std::set<std::string> requiredModeKeys() {
    std::set<std::string> keys;
    for (int code = 1; code <= 20; ++code) {
        keys.insert(std::to_string(code));
    }
    return keys;
}

// Keeps the decoded text next to its parse, because a key written twice is visible only in the raw
// lines, while the document answers with one value per key.
struct LanguageFile {
    std::string name;
    std::string text;  // UTF-8
    IniDocument document;
};

// A missing or unreadable file is reported by the EXPECT but does not stop the test. Loading goes
// on with the text decoded from an empty string, so the key checks that follow fail with their own
// messages.
LanguageFile load(const std::string& name) {
    const auto bytes = readWholeFile(dataFolder() / name);
    EXPECT_TRUE(bytes.has_value()) << dataFolder() / name;
    std::string text = decodeTextFile(bytes.value_or("")).text;
    IniDocument document = IniDocument::parse(text);
    return {name, std::move(text), std::move(document)};
}

// Copies the section's keys into a set, so the comparison with the required sets ignores their
// order in the file.
std::set<std::string> keysOf(const LanguageFile& file, const std::string& section) {
    const auto keys = file.document.keys(section);
    return {keys.begin(), keys.end()};
}

// Runs each test below once per shipped file, as listed in the instantiation further down.
class LanguageFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(LanguageFiles, CarryEveryKeyWithARealText) {
    const LanguageFile file = load(GetParam());
    for (const std::string& key : requiredTextKeys()) {
        const auto value = file.document.value("TEXT", key);
        // The ASSERT stops the test at the first absent key, because the lines after it
        // dereference the optional.
        ASSERT_TRUE(value.has_value()) << file.name << " lacks " << key;
        EXPECT_FALSE(value->empty()) << file.name << " " << key;
        // A text equal to its own key or to "#Error" counts as unfilled, just like an empty one.
        EXPECT_NE(*value, key) << file.name << " " << key;
        EXPECT_NE(*value, "#Error") << file.name << " " << key;
    }
    // LIGHT texts need only be present and non-empty; their values are not compared with their
    // keys.
    for (const char* key : kLightKeys) {
        const auto value = file.document.value("LIGHT", key);
        ASSERT_TRUE(value.has_value()) << file.name << " lacks LIGHT " << key;
        EXPECT_FALSE(value->empty()) << file.name << " LIGHT " << key;
    }
    // Each MODE entry must also differ from its number, so a line "5=5" fails.
    for (const std::string& key : requiredModeKeys()) {
        const auto value = file.document.value("MODE", key);
        ASSERT_TRUE(value.has_value()) << file.name << " lacks MODE " << key;
        EXPECT_FALSE(value->empty()) << file.name << " MODE " << key;
        EXPECT_NE(*value, key);
    }
}

// The vector comparison checks the section order TEXT, LIGHT, MODE as well as their names. The set
// comparisons fail on an extra key as much as on a missing one, so a stale key left in a file is
// caught here.
TEST_P(LanguageFiles, HoldNothingButTheKnownSectionsAndKeys) {
    const LanguageFile file = load(GetParam());
    EXPECT_EQ(file.document.sections(), (std::vector<std::string>{"TEXT", "LIGHT", "MODE"}));
    EXPECT_EQ(keysOf(file, "TEXT"), requiredTextKeys());
    EXPECT_EQ(keysOf(file, "LIGHT"),
              std::set<std::string>(std::begin(kLightKeys), std::end(kLightKeys)));
    EXPECT_EQ(keysOf(file, "MODE"), requiredModeKeys());
}

TEST_P(LanguageFiles, NoKeyIsWrittenTwice) {
    // A second line with the same key would never be read (the first one wins).
    const LanguageFile file = load(GetParam());
    std::set<std::string> seen;
    // section holds the whole header line, brackets included, and prefixes every key. Usb under
    // [LIGHT] is stored as "[LIGHT]Usb", so the same key may appear once in each section.
    std::string section;
    std::istringstream lines(file.text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("[")) {
            section = line;
            continue;
        }
        const auto equals = line.find('=');
        // Comment lines and lines without '=' hold no key; a line starting with ';' is skipped
        // even when it contains '='.
        if (line.starts_with(";") || equals == std::string::npos) {
            continue;
        }
        // The key is trimmed before it is stored, so "A=x" and "A = y" count as the same key.
        // insert's .second is false when the entry was already seen.
        EXPECT_TRUE(seen.insert(section + std::string(trimBlanks(line.substr(0, equals)))).second)
            << file.name << ": " << line;
    }
}

TEST_P(LanguageFiles, OnlyTheArgumentTextsCarryAPlaceholder) {
    const LanguageFile file = load(GetParam());
    for (const std::string& key : requiredTextKeys()) {
        // A missing text reads as empty and so counts zero placeholders; its absence is reported
        // by CarryEveryKeyWithARealText instead.
        const std::string value = file.document.value("TEXT", key).value_or("");
        const auto wanted = kPlaceholders.find(key);
        // Matches a '%' followed by any character but '%', so "Key %d" counts 1.
        const std::regex anyPlaceholder("%[^%]");
        const auto count =
            std::distance(std::sregex_iterator(value.begin(), value.end(), anyPlaceholder), {});
        // Texts not in kPlaceholders must have no placeholder at all. Argument texts need exactly
        // one, and it must be the listed conversion, so "%s" where "%d" is listed fails.
        if (wanted == kPlaceholders.end()) {
            EXPECT_EQ(count, 0) << file.name << " " << key << ": " << value;
        } else {
            EXPECT_EQ(count, 1) << file.name << " " << key << ": " << value;
            EXPECT_NE(value.find(wanted->second), std::string::npos)
                << file.name << " " << key << ": " << value;
        }
    }
}

TEST_P(LanguageFiles, TextsUsedAsNamesFitTheirUse) {
    const LanguageFile file = load(GetParam());
    // The proposed name of a new profile file is the per-user folder followed by this text.
    EXPECT_TRUE(file.document.value("TEXT", "PROFILE_NEW").value_or("").starts_with("/"));
    // The record-delays option is stored under this text as a key name.
    IniDocument store;
    // setValue must accept the text as a key name and value must find it again under that name.
    // Any text IniDocument cannot store as a key fails here.
    const std::string entry = file.document.value("TEXT", "MACRO_ACTION_RECORD_DELAY").value_or("");
    EXPECT_TRUE(store.setValue("PROFILES", entry, "1"));
    EXPECT_EQ(store.value("PROFILES", entry), "1");
}

TEST_P(LanguageFiles, AreWellFormedUtf8) {
    const LanguageFile file = load(GetParam());
    // Encodes the text as UTF-16LE with a BOM and decodes it back. The result must equal the text,
    // so any bytes the round trip does not carry through unchanged fail the test.
    const auto roundTrip =
        decodeTextFile(encodeTextFile(file.text, TextEncoding::Utf16LeWithBom)).text;
    EXPECT_EQ(roundTrip, file.text);
}

// The name generator keeps the first 8 characters, "Lang0409" and "Lang040E", because GoogleTest
// parameter names may hold only letters, digits and underscores, and the '.' of ".ini" is not
// allowed.
INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFiles, ::testing::Values("Lang0409.ini", "Lang040E.ini"),
                         [](const auto& file) { return file.param.substr(0, 8); });

TEST(LanguageFilesDiffer, TheChineseFileIsNotTheEnglishOne) {
    const LanguageFile english = load("Lang0409.ini");
    const LanguageFile chinese = load("Lang040E.ini");
    // The values are optionals, so two missing texts compare equal and fail the check just as two
    // identical ones do.
    EXPECT_NE(english.document.value("TEXT", "MAIN_NO_DEVICE_PROMPT"),
              chinese.document.value("TEXT", "MAIN_NO_DEVICE_PROMPT"));
    EXPECT_NE(english.document.value("MODE", "5"), chinese.document.value("MODE", "5"));
}

// Every literal language key passed to text(), lightText() or modeText() anywhere in the
// program's sources exists in both files, so no user ever sees "#Error".
TEST(LanguageFilesCoverTheCode, EveryKeyLookedUpInTheSources) {
    // This test needs the sources, so an unset variable ends it with the message instead of
    // scanning the program folder.
    const auto source = sourceFolder();
    ASSERT_FALSE(source.empty()) << "QUILLMAR_SOURCE_DIR is not set (the test environment sets it)";
    // Group 1 is the function name and group 2 the contents of the string literal, which may hold
    // no quote or backslash. \b keeps names that merely end in text from matching, and calls with
    // a non-literal argument are not matched. For example, modeText("5") gives "modeText" and key
    // "5", looked up in MODE.
    const std::regex lookup(R"(\b(text|lightText|modeText)\(\s*"([^"\\]+)\")");
    std::map<std::string, std::string> sectionOf{
        {"text", "TEXT"}, {"lightText", "LIGHT"}, {"modeText", "MODE"}};
    // Both files are loaded once before the walk, not once per match.
    const LanguageFile files[] = {load("Lang0409.ini"), load("Lang040E.ini")};
    int found = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(source);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto name = it->path().filename().string();
        // disable_recursion_pending keeps the iterator out of build, tests, out and hidden
        // folders, so their files are never scanned; the continue then moves past the folder entry
        // itself.
        if (it->is_directory() &&
            (name == "build" || name == "tests" || name.starts_with(".") || name == "out")) {
            it.disable_recursion_pending();
            continue;
        }
        const auto extension = it->path().extension();
        // Only regular files ending in .cpp, .h or .hpp are read; every other entry is passed
        // over.
        if (!it->is_regular_file() ||
            (extension != ".cpp" && extension != ".h" && extension != ".hpp")) {
            continue;
        }
        // A file that cannot be read is scanned as empty and contributes no keys.
        const std::string code = readWholeFile(it->path()).value_or("");
        for (auto match = std::sregex_iterator(code.begin(), code.end(), lookup);
             match != std::sregex_iterator(); ++match) {
            // at() always finds the name, because group 1 can only be one of the three keys of
            // sectionOf.
            const std::string section = sectionOf.at((*match)[1].str());
            const std::string key = (*match)[2].str();
            ++found;
            // Each key found in the code must be present and non-empty in both files. A failure
            // names the file, the section, the key and the source file that uses it.
            for (const LanguageFile& file : files) {
                const auto value = file.document.value(section, key);
                EXPECT_TRUE(value.has_value() && !value->empty())
                    << file.name << " lacks " << section << "/" << key << " used in " << it->path();
            }
        }
    }
    // A zero count would mean the regex or the folder matched nothing, which would let the loop
    // above pass without checking a single key.
    EXPECT_GT(found, 0);  // at least UNKNOWN_KEY of the key names
}

}  // namespace
}  // namespace quillmar
