#include "store/keyboard_writer.h"

#include "keys/key_table_codec.h"
#include "macros/macro_area.h"
#include "shell/language.h"

namespace quillmar {

bool writeToKeyboard(SettingsImage& settings, WorkingCopy& workingCopy, KeyboardAccess& keyboard,
                     Prompter& prompter, bool allProfiles) {
    std::lock_guard imageLock(settings.mutex());
    std::lock_guard copyLock(workingCopy.mutex);

    // Until the keyboard connected now has given its default key table, the table at hand is the
    // built-in stand-in of 64 entries: tables built on it would disable every key after those.
    if (!keyboard.defaultKeyTableRead()) {
        prompter.inform(text("MAIN_DEFAULT_MATRIX_PROMPT"));
        return false;
    }

    std::vector<int> profiles{0, 1, 2};
    if (!allProfiles) {
        // Without a known profile no record block may be addressed.
        const int active = keyboard.activeProfile();
        if (active < 0 || active > 2) {
            return false;
        }
        profiles = {active};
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
        return false;
    }

    const std::vector<std::uint16_t> identifiers = macroIdentifiers(workingCopy.macros);
    const std::array<std::uint8_t, 512> defaults = keyboard.defaultKeyTable();
    const auto tableSize = static_cast<std::size_t>(keyboard.keyTableSize());
    std::vector<KeyTable> tables;
    for (int profile : profiles) {
        const std::size_t block = static_cast<std::size_t>(profile) * kKeyFunctionBlockSize;
        const KeyFunctionBlock records =
            keyFunctionBlockFromBytes(std::span<const std::uint8_t, kKeyFunctionBlockSize>(
                workingCopy.image.data() + kRecordsOffset + block, kKeyFunctionBlockSize));
        tables.push_back(buildKeyTable(records, identifiers, std::span(defaults).first(tableSize),
                                       keyboard.keyPositions()));
    }

    CommandSet& commands = keyboard.commands();
    commands.BeginConfig();
    commands.WriteMacroArea(encoding.area, encoding.area.size());
    int result = kNoReply;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        result = commands.WriteKeyTable(tables[i], profiles[i]);
    }
    commands.EndConfig();

    if (encoding.outcome == MacroAreaOutcome::WithoutNames) {
        prompter.inform(text(macroAreaMessageKey(encoding.outcome)), true);
    }
    return result == kSuccess;
}

}  // namespace quillmar
