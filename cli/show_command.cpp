// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "show FILE": a readable listing of a profile file.
#include <iostream>
#include <unordered_map>
#include <vector>

#include "cli/cli_json.h"
#include "cli/cli_store.h"
#include "cli/command_args.h"
#include "cli/connected_keyboard.h"
#include "cli/record_text.h"
#include "keys/key_lookup.h"
#include "keys/key_names.h"

namespace quillmar {
namespace {

// Short aliases for the number of record blocks in a file and the number of key records in each
// block.
constexpr std::size_t kBlocks = kKeyFunctionBlockCount;
constexpr std::size_t kKeys = kKeyFunctionRecordsPerBlock;

// Blocks 0 to 2 are listed as profiles; every later block is printed under the fixed heading for
// block 3.
void printBlocks(const ImageContent& content) {
    for (std::size_t block = 0; block < kBlocks; ++block) {
        if (block < 3) {
            std::cout << "Profile " << block << ":\n";
        } else {
            std::cout << "Block 3 (kept in the file, never sent to the keyboard):\n";
        }
        bool any = false;
        for (std::size_t key = 0; key < kKeys; ++key) {
            const KeyFunctionRecord record = content.record(block, key);
            // Records of type Default are skipped; a block made only of them prints a single line
            // saying so.
            if (record.type == KeyFunctionType::Default) {
                continue;
            }
            any = true;
            std::cout << "  " << describeRecord(key, record, content.macros) << "  ["
                      << typeName(record.type) << "]\n";
        }
        if (!any) {
            std::cout << "  every key keeps its own function\n";
        }
    }
}

// The header and " none" share one line, so an empty list prints "Macros: none".
void printMacros(const MacroList& macros) {
    std::cout << "Macros:";
    if (macros.empty()) {
        std::cout << " none";
    }
    std::cout << '\n';
    for (const MacroBlock& macro : macros) {
        // The int{...} conversion prints cycles as a number whatever its integer type, and the
        // word switches to singular for exactly one cycle or action.
        std::cout << "  " << macro.identifier << " \"" << utf8OfUtf16(macro.name) << "\", "
                  << int{macro.cycles} << (macro.cycles == 1 ? " cycle, " : " cycles, ")
                  << macro.actions.size()
                  << (macro.actions.size() == 1 ? " action\n" : " actions\n");
        for (const MacroAction& action : macro.actions) {
            std::cout << "    " << (action.isPress() ? "press   " : "release ")
                      << keyName(action.key) << ", then " << action.delay << " ms\n";
        }
    }
}

// For each record with a text, the first record holding the same stored text (itself when it
// is the first): a text that several records share is printed once, so the listing stays as long
// as the file.
std::vector<std::size_t> firstHolders(const ImageContent& content) {
    // first has one slot per side text; slots for records without a text stay 0 and are never
    // read.
    std::vector<std::size_t> first(content.sideTexts.size());
    // Keyed by the storage address, so records that share one stored text collapse into one entry;
    // two equal texts held in separate storage are both printed.
    std::unordered_map<const void*, std::size_t> seen;
    for (std::size_t i = 0; i < content.sideTexts.size(); ++i) {
        if (content.sideTexts[i]) {
            // emplace keeps an existing key, so the returned entry holds the earliest index. For
            // example, if records 5 and 40 share storage, first[5] is 5 and first[40] is 5.
            first[i] = seen.emplace(content.sideTexts[i].storage(), i).first->second;
        }
    }
    return first;
}

void printTexts(const ImageContent& content) {
    std::cout << "Texts:";
    bool any = false;
    const std::vector<std::size_t> first = firstHolders(content);
    for (std::size_t i = 0; i < content.sideTexts.size(); ++i) {
        if (!content.sideTexts[i]) {
            continue;
        }
        // The newline after "Texts:" is written only before the first text, so a file without
        // texts ends with "Texts: none".
        if (!any) {
            std::cout << '\n';
        }
        any = true;
        // The flat record index splits into block and key. For example, i = kKeys + 2 is block 1,
        // key 2.
        const std::size_t block = i / kKeys;
        const std::size_t key = i % kKeys;
        std::cout << "  record " << i << " (block " << block << ", "
                  << keyIndexLabel(static_cast<int>(key)) << ", "
                  << typeName(content.record(block, key).type) << "): ";
        // A later sharer only points back: first[i] is less than i, so that text was already
        // printed above.
        if (first[i] != i) {
            std::cout << "the text of record " << first[i] << '\n';
        } else {
            std::cout << utf8OfUtf16(*content.sideTexts[i]) << '\n';
        }
    }
    if (!any) {
        std::cout << " none\n";
    }
}

// The JSON form filters records with recordIsBlank, not by the Default type, so its record list
// can differ from the text listing.
void printContent(const ImageContent& content) {
    Json profiles = Json::array();
    for (std::size_t block = 0; block < kBlocks; ++block) {
        Json records = Json::array();
        for (std::size_t key = 0; key < kKeys; ++key) {
            const KeyFunctionRecord record = content.record(block, key);
            if (recordIsBlank(key, record)) {
                continue;
            }
            records.push_back({{"key_index", key},
                               {"name", keyIndexLabel(static_cast<int>(key))},
                               {"type", static_cast<std::uint16_t>(record.type)},
                               {"extra", record.extra},
                               {"value", record.value},
                               {"mark", record.mark},
                               {"description", describeRecord(key, record, content.macros)}});
        }
        profiles.push_back(std::move(records));
    }
    Json macros = Json::array();
    for (const MacroBlock& macro : content.macros) {
        Json actions = Json::array();
        for (const MacroAction& action : macro.actions) {
            actions.push_back(
                {{"key", action.key}, {"state", action.state}, {"delay", action.delay}});
        }
        macros.push_back({{"id", macro.identifier},
                          {"name", utf8OfUtf16(macro.name)},
                          {"cycles", macro.cycles},
                          {"actions", std::move(actions)}});
    }
    Json texts = Json::array();
    // The same sharing rule as printTexts: a later sharer carries same_as instead of the text.
    const std::vector<std::size_t> first = firstHolders(content);
    for (std::size_t i = 0; i < content.sideTexts.size(); ++i) {
        if (!content.sideTexts[i]) {
            continue;
        }
        if (first[i] != i) {
            texts.push_back({{"record", i}, {"same_as", first[i]}});
        } else {
            texts.push_back({{"record", i}, {"text", utf8OfUtf16(*content.sideTexts[i])}});
        }
    }
    printJson(std::cout, {{"profiles", std::move(profiles)},
                          {"macros", std::move(macros)},
                          {"texts", std::move(texts)}});
}

int runShow(CliOptions& options) {
    CommandArgs args;
    // Exactly one positional argument, FILE. A returned value means parseCommandArgs already
    // handled the arguments itself, and it becomes the exit code.
    if (auto done = parseCommandArgs(options, kShowCommand,
                                     {.minPositional = 1, .maxPositional = 1}, args)) {
        return *done;
    }
    const std::filesystem::path file = args.positional[0];
    // A keyboard session with default options supplies the access object the store is built on;
    // checkProfileFile reads FILE through that store.
    ConnectedKeyboard offline(SessionOptions{});
    CliStore store(offline.access());
    const ProfileFileVerdict verdict = checkProfileFile(store.store(), file);
    // content is dereferenced below only after the verdict is valid.
    if (!verdict.valid) {
        return reportFailure("show",
                             file.string() + " is not a valid profile file: " + verdict.reason);
    }
    // --json replaces the whole text listing with one object.
    if (options.json) {
        printContent(*verdict.content);
    } else {
        std::cout << "Profile file " << file.string() << '\n';
        printBlocks(*verdict.content);
        printMacros(verdict.content->macros);
        printTexts(*verdict.content);
    }
    return kExitOk;
}

}  // namespace

// Registers "show" with its one-line summary, its help text and runSim's counterpart runShow as
// the handler.
const CliCommand kShowCommand{
    "show", "list the key assignments, macros and texts of a profile file",
    "usage: quillmar-cli [global options] show FILE [--json]\n"
    "\n"
    "Lists, for each profile of FILE, the keys that do not keep their own function with the\n"
    "text the desktop program shows on the key; then the macros with their actions, delays and\n"
    "cycles, and the program paths and text blocks attached to keys (a text that several keys\n"
    "share is printed once).\n"
    "\n"
    "  --json   an object with profiles (four arrays, one per record block, of the records\n"
    "           that are not all zero apart from the G-key identifiers: key_index, name,\n"
    "           type, extra, value, mark, description), macros (id, name, cycles, actions:\n"
    "           key, state, delay) and texts (record, and text, or same_as: the record\n"
    "           whose text it shares, printed there once)\n",
    runShow};

}  // namespace quillmar
