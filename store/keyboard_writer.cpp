// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/keyboard_writer.h"

#include <algorithm>

#include "config/language.h"
#include "config/text_format.h"
#include "keys/key_table_codec.h"
#include "macros/macro_area.h"

namespace quillmar {
namespace {

KeyboardWriteResult refused(KeyboardWriteFailure failure, bool userTold = false) {
    KeyboardWriteResult result;
    result.failure = failure;
    result.userTold = userTold;
    return result;
}

KeyTable tableOfBlock(const WorkingCopy& copy, int profile, std::span<const std::uint16_t> ids,
                      std::span<const std::uint8_t> defaults, int keyPositions) {
    const std::size_t block = static_cast<std::size_t>(profile) * kKeyFunctionBlockSize;
    const KeyFunctionBlock records =
        keyFunctionBlockFromBytes(std::span<const std::uint8_t, kKeyFunctionBlockSize>(
            copy.image.data() + kRecordsOffset + block, kKeyFunctionBlockSize));
    return buildKeyTable(records, ids, defaults, keyPositions);
}

}  // namespace

KeyboardWriteResult writeSettingsToKeyboard(SettingsImage& settings, WorkingCopy& workingCopy,
                                            KeyboardAccess& keyboard, Prompter& prompter,
                                            bool allProfiles) {
    std::lock_guard imageLock(settings.mutex());
    std::lock_guard copyLock(workingCopy.mutex);
    KeyboardMirror& mirror = workingCopy.mirror;

    // The macro area and the active profile's table are built from the whole image: from a
    // stand-in they would replace the keyboard's macros with the stand-in's (none).
    if (!allProfiles && mirror.imageIsStandIn) {
        return refused(KeyboardWriteFailure::StandInImage);
    }
    // What the connect could not read is read again first. Until the keyboard connected now has
    // given its default key table, the table at hand is the built-in stand-in of 64 entries:
    // tables built on it would disable every key after those. And without the device
    // information the macro memory's size is not this keyboard's.
    keyboard.completeConnectReads();
    if (!keyboard.defaultKeyTableRead()) {
        prompter.inform(text("MAIN_DEFAULT_MATRIX_PROMPT"));
        return refused(KeyboardWriteFailure::DefaultKeyTable, true);
    }
    if (!keyboard.deviceInfoRead()) {
        return refused(KeyboardWriteFailure::DeviceInfo);
    }
    const int active = keyboard.activeProfile();
    if (!allProfiles && (active < 0 || active > 2)) {
        // Without a known profile no record block may be addressed.
        return refused(KeyboardWriteFailure::NoProfile);
    }

    ImageContent content = settings.content();
    workingCopy.textArea = packSideTexts(content.image, content.sideTexts);
    writeImageHeader(content.image, content.macros.size(),
                     static_cast<std::uint32_t>(workingCopy.textArea.size()), 0);
    workingCopy.image = content.image;
    workingCopy.macros = std::move(content.macros);

    const MacroAreaEncoding encoding = encodeMacroArea(workingCopy.macros, keyboard.macroSpace());
    if (encoding.outcome == MacroAreaOutcome::TooLong) {
        prompter.inform(text(macroAreaMessageKey(encoding.outcome)), true);
        return refused(KeyboardWriteFailure::MacrosTooLong, true);
    }

    const std::vector<std::uint16_t> identifiers = macroIdentifiers(workingCopy.macros);
    const std::array<std::uint8_t, 512> defaults = keyboard.defaultKeyTable();
    const auto defaultTable =
        std::span<const std::uint8_t>(defaults).first(static_cast<std::size_t>(
            std::clamp(keyboard.keyTableSize(), 0, static_cast<int>(defaults.size()))));
    std::vector<std::pair<int, KeyTable>> tables;
    for (int profile = 0; profile < 3; ++profile) {
        KeyTable table =
            tableOfBlock(workingCopy, profile, identifiers, defaultTable, keyboard.keyPositions());
        const std::optional<KeyTable>& held = mirror.keyTables[static_cast<std::size_t>(profile)];
        // Another profile's table goes too when its entries changed: a macro it plays moved to
        // another position of the macro area, or was deleted (its keys became Default).
        if (allProfiles || profile == active || !held || *held != table) {
            tables.emplace_back(profile, table);
        }
    }
    if (allProfiles) {
        // The file chosen replaces the keyboard's configuration: from here on it is the truth,
        // and what the keyboard holds of the old one is no longer known.
        mirror.imageIsStandIn = false;
        mirror.keyTables = {};
    }

    KeyboardWriteResult result;
    CommandSet& commands = keyboard.commands();
    commands.BeginConfig();
    // A macro area the keyboard did not take (whole) must not be named by new key tables.
    const int areaResult = commands.WriteMacroArea(encoding.area, encoding.area.size());
    if (areaResult != kSuccess) {
        result.failure = KeyboardWriteFailure::MacroAreaRefused;
        result.commandResult = areaResult;
    } else {
        for (const auto& [profile, table] : tables) {
            std::optional<KeyTable>& held = mirror.keyTables[static_cast<std::size_t>(profile)];
            held.reset();  // a table written part-way is not known
            const int tableResult = commands.WriteKeyTable(table, profile);
            if (tableResult != kSuccess) {
                result.failure = KeyboardWriteFailure::KeyTableRefused;
                result.failedProfile = profile;
                result.commandResult = tableResult;
                break;
            }
            held = table;
            result.tables.push_back(profile);
        }
    }
    commands.EndConfig();

    if (result.ok() && encoding.outcome == MacroAreaOutcome::WithoutNames) {
        prompter.inform(text(macroAreaMessageKey(encoding.outcome)), true);
    }
    return result;
}

bool writeToKeyboard(SettingsImage& settings, WorkingCopy& workingCopy, KeyboardAccess& keyboard,
                     Prompter& prompter, bool allProfiles) {
    return writeSettingsToKeyboard(settings, workingCopy, keyboard, prompter, allProfiles).ok();
}

std::string keyboardWriteFailureText(const KeyboardWriteResult& result) {
    switch (result.failure) {
        case KeyboardWriteFailure::None:
            return {};
        case KeyboardWriteFailure::StandInImage:
            return text("WRITE_FAILED_NOT_READ");
        case KeyboardWriteFailure::DefaultKeyTable:
            return text("KEYBOARD_DEFAULT_TABLE_UNREAD");
        case KeyboardWriteFailure::DeviceInfo:
            return text("KEYBOARD_DEVICE_INFO_UNREAD");
        case KeyboardWriteFailure::NoProfile:
            return text("WRITE_FAILED_NO_PROFILE");
        case KeyboardWriteFailure::MacrosTooLong:
            return text("WRITE_FAILED_MACROS_TOO_LONG");
        case KeyboardWriteFailure::MacroAreaRefused:
            return text("WRITE_FAILED_MACRO_AREA");
        case KeyboardWriteFailure::KeyTableRefused:
            return formatLanguageText(text("WRITE_FAILED_KEY_TABLE"), result.failedProfile + 1);
    }
    return {};
}

}  // namespace quillmar
