// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "assign FILE ...": changes what one key does in one profile of a profile file.
#include <algorithm>
#include <array>
#include <iostream>

#include "cli/cli_json.h"
#include "cli/cli_store.h"
#include "cli/command_args.h"
#include "cli/connected_keyboard.h"
#include "cli/number_text.h"
#include "cli/record_text.h"
#include "config/file_io.h"
#include "keys/function_keys.h"
#include "keys/key_lookup.h"
#include "keys/media_keys.h"

namespace quillmar {
namespace {

// parseAction accepts exactly one of these; the first five take a value and the last two are
// flags.
constexpr std::array<std::string_view, 7> kActions{
    "--single", "--mouse", "--media", "--function", "--macro", "--disable", "--default"};

// One --mouse word with the key code it stands for.
struct MouseChoice {
    std::string_view name;
    KeyCode code;
};
// The mouse buttons and wheel directions are stored as SingleKey records carrying these codes.
constexpr std::array<MouseChoice, 5> kMouseChoices{{{"left", kMouseLeft},
                                                    {"right", kMouseRight},
                                                    {"middle", kMouseMiddle},
                                                    {"wheel-up", kWheelUp},
                                                    {"wheel-down", kWheelDown}}};

// The new record's type and value from the one action option given; an exit code on a usage
// error.
std::optional<int> parseAction(const CommandArgs& args, KeyFunctionRecord& record) {
    // Stays empty until an action option is seen; a second one is a usage error.
    std::string_view action;
    for (const std::string_view name : kActions) {
        if (args.has(name)) {
            if (!action.empty()) {
                return usageError(kAssignCommand,
                                  "give only one of --single, --mouse, --media, "
                                  "--function, --macro, --disable, --default");
            }
            action = name;
        }
    }
    // The value is read only once an action was found; the two flag branches below do not use it.
    const std::string value = action.empty() ? std::string{} : *args.value(action);
    if (action.empty()) {
        return usageError(kAssignCommand,
                          "say what the key does: --single, --mouse, --media, "
                          "--function, --macro, --disable or --default");
    } else if (action == "--single") {
        // The same key names as --key, but G keys are refused here, since a key cannot be made to
        // send a G key.
        const std::optional<KeyCode> code = keyCodeOfEnglishName(value);
        if (!code || isGKeyCode(*code)) {
            return usageError(kAssignCommand, "--single: no key is named '" + value + "'");
        }
        record.type = KeyFunctionType::SingleKey;
        record.value = *code;
    } else if (action == "--mouse") {
        // Exact, case-sensitive match of the word against the table.
        const auto choice = std::find_if(kMouseChoices.begin(), kMouseChoices.end(),
                                         [&](const MouseChoice& c) { return c.name == value; });
        if (choice == kMouseChoices.end()) {
            return usageError(kAssignCommand,
                              "--mouse takes left, right, middle, wheel-up or wheel-down");
        }
        record.type = KeyFunctionType::SingleKey;
        record.value = choice->code;
    } else if (action == "--media") {
        // parseNumber gives no value outside 0 to kMediaKeyCount - 1, which becomes the usage
        // error.
        const std::optional<long long> position = parseNumber(value, 0, kMediaKeyCount - 1);
        if (!position) {
            return usageError(kAssignCommand, "--media takes a position from 0 to 17");
        }
        record.type = KeyFunctionType::Media;
        record.value = static_cast<std::int32_t>(*position);
    } else if (action == "--function") {
        const std::optional<long long> position = parseNumber(value, 0, kFunctionKeyCount - 1);
        if (!position) {
            return usageError(kAssignCommand, "--function takes a position from 0 to 10");
        }
        record.type = KeyFunctionType::FunctionKey;
        record.value = static_cast<std::int32_t>(*position);
    } else if (action == "--macro") {
        // Macro identifiers start at 1; the macro also has to exist in the file, which runAssign
        // checks later.
        const std::optional<long long> identifier = parseNumber(value, 1, kMaxMacroIdentifier);
        if (!identifier) {
            return usageError(kAssignCommand, "--macro takes a macro identifier from 1 to 100");
        }
        record.type = KeyFunctionType::Macro;
        record.value = static_cast<std::int32_t>(*identifier);
    } else if (action == "--disable") {
        record.type = KeyFunctionType::Disabled;
    } else {
        record.type = KeyFunctionType::Default;
    }
    return std::nullopt;
}

// Checks the options, loads and validates the profile file, changes one record, writes the file
// atomically and reports the new assignment; the keyboard is never contacted.
int runAssign(CliOptions& options) {
    CommandArgs args;
    const ArgSyntax syntax{.valueOptions = {"--profile", "--key", "--single", "--mouse", "--media",
                                            "--function", "--macro"},
                           .flags = {"--disable", "--default"},
                           .minPositional = 1,
                           .maxPositional = 1};
    if (auto done = parseCommandArgs(options, kAssignCommand, syntax, args)) {
        return *done;
    }
    const std::optional<std::string> profileText = args.value("--profile");
    // A missing --profile and one that is not 0, 1 or 2 both end in the same usage error.
    const std::optional<long long> profile =
        profileText ? parseNumber(*profileText, 0, 2) : std::nullopt;
    if (!profile) {
        return usageError(kAssignCommand, "--profile 0, 1 or 2 is needed");
    }
    const std::optional<std::string> keyText = args.value("--key");
    if (!keyText) {
        return usageError(kAssignCommand, "--key NAME is needed");
    }
    // G keys are accepted as the key being changed, unlike as the target of --single.
    const std::optional<KeyCode> key = keyCodeOfEnglishName(*keyText);
    if (!key) {
        return usageError(kAssignCommand, "--key: no key is named '" + *keyText + "'");
    }
    KeyFunctionRecord wanted;
    if (auto usage = parseAction(args, wanted)) {
        return *usage;
    }

    const std::filesystem::path file = args.positional[0];
    // connect is never called on this object; it only provides the access the store needs to check
    // the file.
    ConnectedKeyboard offline(SessionOptions{});
    CliStore store(offline.access());
    // Gives either valid content or a reason; an invalid file is left as it is.
    ProfileFileVerdict verdict = checkProfileFile(store.store(), file);
    if (!verdict.valid) {
        return reportFailure("assign",
                             file.string() + " is not a valid profile file: " + verdict.reason);
    }
    ImageContent& content = *verdict.content;
    // The profile number selects the block and the key index selects the record inside it.
    const auto block = static_cast<std::size_t>(*profile);
    const auto keyIndex = static_cast<std::size_t>(keyIndexOf(*key));

    // Starts from the stored record so that any fields not overwritten below keep their values.
    KeyFunctionRecord record = content.record(block, keyIndex);
    record.type = wanted.type;
    record.value = wanted.value;
    // Every assignment gets the key's G-key identifier here; only a macro replaces it with the
    // macro's cycle count.
    record.extra = gKeyIdentifier(static_cast<int>(keyIndex));
    if (record.type == KeyFunctionType::Macro) {
        // The macro has to be in this file's macro list; otherwise the command fails before
        // anything is written.
        const MacroBlock* macro = findMacro(content.macros, record.value);
        if (macro == nullptr) {
            return reportFailure("assign", file.string() + " has no macro with identifier " +
                                               std::to_string(record.value));
        }
        record.extra = macro->cycles;
    }
    // Side texts are indexed across all blocks: profile 2, key 5 uses entry 2 *
    // kKeyFunctionRecordsPerBlock + 5.
    content.setRecord(block, keyIndex, record);
    // The new assignment has no program path or text block.
    content.sideTexts[block * kKeyFunctionRecordsPerBlock + keyIndex].reset();

    // The whole file is encoded again from the edited content.
    const std::vector<std::uint8_t> bytes = encodeProfileFile(content);
    if (!writeFileAtomically(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        // The file is replaced only when the new one was written completely, so on failure the old
        // file remains.
        return reportFailure("assign", file.string() + " could not be written; it is unchanged");
    }
    // Describes the record as it was written, using the file's macros to name a macro assignment.
    const std::string description = describeRecord(keyIndex, record, content.macros);
    if (options.json) {
        printJson(std::cout, {{"file", file.string()},
                              {"profile", *profile},
                              {"key_index", keyIndex},
                              {"name", keyIndexLabel(static_cast<int>(keyIndex))},
                              {"type", static_cast<std::uint16_t>(record.type)},
                              {"value", record.value},
                              {"description", description}});
    } else {
        // Text form: profile, description and the type's name in brackets.
        std::cout << "Profile " << *profile << ": " << description << "  [" << typeName(record.type)
                  << "]\n";
    }
    return kExitOk;
}

}  // namespace

// Name, one-line summary, help text and the function that runs the command.
const CliCommand kAssignCommand{
    "assign", "change what one key does in a profile file",
    "usage: quillmar-cli [global options] assign FILE --profile 0|1|2 --key NAME ACTION [--json]\n"
    "\n"
    "Changes the record of one key in one profile of the profile file FILE, in place (the file\n"
    "is replaced only when the new one was written completely). Nothing is sent to the\n"
    "keyboard; 'restore FILE' does that.\n"
    "\n"
    "  --key NAME    the key as the English language file names it, letter case ignored\n"
    "                (\"Caps Lock\", \"Num 7\", \"Left Ctrl\", \"F12\"), or G1 to G18\n"
    "ACTION is one of:\n"
    "  --single KEY  the key sends another key (a name as for --key)\n"
    "  --mouse left|right|middle|wheel-up|wheel-down\n"
    "  --media N     media action N of the media list, 0 to 17 (0 media player, 1 play/pause,\n"
    "                2 stop, 3 previous track, 4 next track, 5 volume down, 6 volume up,\n"
    "                7 mute, 8 browser home, 9 refresh, 10 stop loading, 11 back, 12 forward,\n"
    "                13 favorites, 14 search, 15 this PC, 16 calculator, 17 mail)\n"
    "  --function N  keyboard function N, 0 to 10 (0 lock the Windows keys, 1 next profile,\n"
    "                2 backlight on/off, 3 brighter, 4 dimmer, 5 lighting faster, 6 lighting\n"
    "                slower, 7 next effect, 8 reverse direction, 9 next colour, 10 swap WASD\n"
    "                and the arrow keys)\n"
    "  --macro ID    play the macro with identifier ID ('show FILE' lists them)\n"
    "  --disable     the key does nothing\n"
    "  --default     the key keeps its own function\n"
    "\n"
    "  --json   an object with file, profile, key_index, name, type, value and description\n",
    runAssign};

}  // namespace quillmar
