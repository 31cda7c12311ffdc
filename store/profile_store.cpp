// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/profile_store.h"

#include <algorithm>
#include <iostream>
#include <system_error>

#include "config/file_io.h"
#include "config/language.h"
#include "config/text_format.h"
#include "keys/key_table_codec.h"
#include "macros/macro_area.h"
#include "store/user_folder.h"

namespace quillmar {

// The failed profile is stored 0-based, so profile 0 is shown to the user as 1.
std::string keyboardReadFailureText(const KeyboardReadResult& result) {
    switch (result.failure) {
        case KeyboardReadFailure::None:
            return {};
        case KeyboardReadFailure::DefaultKeyTable:
            return text("KEYBOARD_DEFAULT_TABLE_UNREAD");
        case KeyboardReadFailure::DeviceInfo:
            return text("KEYBOARD_DEVICE_INFO_UNREAD");
        case KeyboardReadFailure::Profile:
            return text("READ_FAILED_PROFILE");
        case KeyboardReadFailure::KeyTableUnread:
            return formatLanguageText(text("READ_FAILED_KEY_TABLE"), result.failedProfile + 1);
        case KeyboardReadFailure::MacroAreaUnread:
            return text("READ_FAILED_MACRO_AREA");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// Every collaborator is held by reference; the store must not outlive them.
ProfileStore::ProfileStore(SettingsImage& settings, WorkingCopy& workingCopy,
                           KeyboardAccess& keyboard, Prompter& prompter,
                           std::filesystem::path programFolder)
    : settings_(settings),
      workingCopy_(workingCopy),
      keyboard_(keyboard),
      prompter_(prompter),
      programFolder_(std::move(programFolder)) {}

void ProfileStore::setImageReplacedHandler(std::function<void()> handler) {
    imageReplaced_ = std::move(handler);
}

std::filesystem::path ProfileStore::cachePath() const {
    return profileCachePath(programFolder_);
}

// lastCheck_ is set on every call. Only a header or macro identifier failure (result 0 with a
// check other than Size) prompts; missing, short or unreadable files return quietly.
ProfileFileReading ProfileStore::checkAndReadProfileFile(const std::filesystem::path& path) {
    ProfileFileReading reading = readCheckedProfileFile(path);
    lastCheck_ = reading.check;
    if (reading.result == 0 && reading.check != ProfileFileCheck::Size) {
        prompter_.inform(formatLanguageText(text("PROFILE_FORMAT_ERROR"), path.string()));
    }
    return reading;
}

int ProfileStore::validateProfileFile(const std::filesystem::path& path) {
    return checkAndReadProfileFile(path).result;
}

// The device information template is copied to its offset, then each profile's key function block
// is written at kRecordsOffset plus profile times kKeyFunctionBlockSize; profile 2 lands two
// blocks past the first.
std::vector<std::uint8_t> profileFileFromKeyboardData(const std::array<KeyTable, 3>& keyTables,
                                                      std::span<const std::uint8_t> defaultKeyTable,
                                                      int keyPositions,
                                                      std::span<const std::uint8_t> macroArea) {
    ImageContent content;
    std::copy(deviceInfoTemplate().begin(), deviceInfoTemplate().end(),
              content.image.begin() + kDeviceInfoTemplateOffset);
    for (std::size_t profile = 0; profile < 3; ++profile) {
        const KeyFunctionBlock block =
            decodeKeyTable(keyTables[profile], defaultKeyTable, keyPositions);
        keyFunctionBlockToBytes(
            block, std::span<std::uint8_t, kKeyFunctionBlockSize>(
                       content.image.data() + kRecordsOffset + profile * kKeyFunctionBlockSize,
                       kKeyFunctionBlockSize));
    }
    content.macros = decodeMacroArea(macroArea);
    return encodeProfileFile(content);
}

namespace {

// Goes through writeFileAtomically, so a failed write leaves an existing file with its previous
// content.
bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

int ProfileStore::backupKeyboardToFile(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> file = readKeyboardConfiguration();
    // 1 only when both the keyboard read and the file write succeed.
    return file && writeBytes(path, *file) ? 1 : 0;
}

std::optional<std::vector<std::uint8_t>> ProfileStore::readKeyboardConfiguration() {
    KeyboardReading reading = readKeyboard();
    if (!reading.ok()) {
        return std::nullopt;
    }
    return std::move(reading.file);
}

KeyboardReading ProfileStore::readKeyboard() {
    KeyboardReading reading;
    // Records the failure and moves the reading out; every use returns it at once, since the local
    // is left moved-from.
    auto failed = [&reading](KeyboardReadFailure failure, int profile = -1) {
        reading.failure = failure;
        reading.failedProfile = profile;
        return std::move(reading);
    };
    // Decoding the key tables needs the keyboard's own default table, and the macro area's
    // length is checked against its macro memory: both come from the connect's reads.
    keyboard_.completeConnectReads();
    if (!keyboard_.defaultKeyTableRead()) {
        return failed(KeyboardReadFailure::DefaultKeyTable);
    }
    if (!keyboard_.deviceInfoRead()) {
        return failed(KeyboardReadFailure::DeviceInfo);
    }
    const int profile = keyboard_.currentProfile();
    if (profile < 0 || profile > 3) {
        return failed(KeyboardReadFailure::Profile);
    }
    CommandSet& commands = keyboard_.commands();
    // The three key tables are read in order; the first that fails stops the read with its profile
    // index.
    for (int q = 0; q < 3; ++q) {
        if (commands.ReadKeyTable(reading.tables[static_cast<std::size_t>(q)], q) != kSuccess) {
            return failed(KeyboardReadFailure::KeyTableUnread, q);
        }
    }
    // Only the header is read first, so its length can be checked before the whole area is
    // requested.
    std::vector<std::uint8_t> area(kMacroAreaHeaderSize);
    if (commands.ReadMacroArea(area, area.size()) != kSuccess) {
        return failed(KeyboardReadFailure::MacroAreaUnread);
    }
    const std::optional<MacroAreaHeader> header = readMacroAreaHeader(area);
    // A length the macro memory can't hold is a corrupt header: no macros, and nothing more is
    // read (a length of 0xFFFF would otherwise cost over a thousand reports).
    if (header && header->length >= kMacroAreaHeaderSize &&
        header->length <= std::max(keyboard_.macroSpace(), 0)) {
        // The area is resized to the stated length and read again from its start, header included.
        area.assign(header->length, 0);
        if (commands.ReadMacroArea(area, area.size()) != kSuccess) {
            return failed(KeyboardReadFailure::MacroAreaUnread);
        }
    } else {
        // An empty area decodes to no macros.
        area.clear();
    }
    // Only the first keyTableSize bytes of the 512-byte default table are handed to the decoder.
    const std::array<std::uint8_t, 512> defaults = keyboard_.defaultKeyTable();
    reading.file = profileFileFromKeyboardData(
        reading.tables,
        std::span(defaults).first(static_cast<std::size_t>(keyboard_.keyTableSize())),
        keyboard_.keyPositions(), area);
    return reading;
}

// The cache file is only refreshed here, never created.
int ProfileStore::saveToCache() {
    const std::filesystem::path path = cachePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return 0;
    }
    std::lock_guard lock(settings_.mutex());
    return settings_.saveImageFile(path) ? 1 : 0;
}

void ProfileStore::dropStaleCache(const std::filesystem::path& path) {
    // A cache file that does not hold what the keyboard holds would be taken for it later (the
    // reload when a switch drops unapplied edits): without it the keyboard is read instead.
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

void ProfileStore::noteKeyboardWrite(SettingsImage& written, const KeyboardWriteResult& result) {
    const std::filesystem::path path = cachePath();
    // Sent means the keyboard took all of it, or refused the macro area or a key table after
    // something went out; any other failure sent nothing and leaves the cache file alone.
    const bool sent = result.ok() || result.failure == KeyboardWriteFailure::MacroAreaRefused ||
                      result.failure == KeyboardWriteFailure::KeyTableRefused;
    std::error_code ec;
    if (!sent || !std::filesystem::exists(path, ec)) {
        return;
    }
    if (!result.ok()) {
        dropStaleCache(path);  // the keyboard holds part of what was sent
        return;
    }
    // The lock belongs to the image that was written, which need not be this store's settings.
    std::lock_guard lock(written.mutex());
    if (!written.saveImageFile(path)) {
        dropStaleCache(path);
        std::cerr << "quillmar: the keyboard took the settings, but the profile cache file "
                  << path.string() << " could not be written\n";
        prompter_.inform(formatLanguageText(text("APPLY_CACHE_WRITE_ERROR"), path.string()));
    }
}

KeyboardReadResult ProfileStore::refreshFromKeyboard() {
    // Makes sure the user folder exists before the cache file is written into it.
    ensureUserFolder(programFolder_);
    const std::filesystem::path path = cachePath();
    KeyboardReading reading = readKeyboard();
    if (!reading.ok()) {
        // What could not be read never becomes the truth: the image stays as it was, marked a
        // stand-in, so neither Apply nor anything else writes it over the keyboard.
        std::lock_guard lock(settings_.mutex());
        // Both locks are taken in the same order as below, settings first, then the working copy.
        std::lock_guard copyLock(workingCopy_.mutex);
        workingCopy_.mirror.forget();
        return reading;
    }
    // The cache file gets exactly these bytes; they are decoded here rather than read back, so a
    // cache file that can't be written does not cost what was read.
    const bool cacheWritten = writeBytes(path, reading.file);
    std::optional<ImageContent> loaded = decodeProfileFile(reading.file);
    {
        std::lock_guard lock(settings_.mutex());
        std::lock_guard copyLock(workingCopy_.mutex);
        // Bytes that fail to decode fall back to the default image rather than leaving the old
        // one.
        settings_.replace(loaded ? std::move(*loaded) : defaultImageContent());
        workingCopy_.mirror.keyTables = {reading.tables[0], reading.tables[1], reading.tables[2]};
        workingCopy_.mirror.imageIsStandIn = false;
        // The handler runs while both locks are still held.
        if (imageReplaced_) {
            imageReplaced_();
        }
    }
    // The stale file is removed only after the image holds what was read.
    if (!cacheWritten) {
        dropStaleCache(path);
        std::cerr << "quillmar: the keyboard's settings were read, but the profile cache file "
                  << path.string() << " could not be written\n";
        prompter_.inform(formatLanguageText(text("PROFILE_CACHE_WRITE_ERROR"), path.string()));
    }
    return reading;
}

bool ProfileStore::exportTo(const std::filesystem::path& path) {
    std::lock_guard lock(settings_.mutex());
    return settings_.saveImageFile(path);
}

bool ProfileStore::exportConfiguration() {
    std::optional<std::filesystem::path> path =
        prompter_.chooseFileToSave(profileFileFilter(), "*.fwc");
    if (!path) {
        return false;
    }
    // A name without an extension gets .fwc, e.g. "backup" becomes "backup.fwc"; "backup.bin" is
    // kept as chosen.
    if (!path->has_extension()) {
        path->replace_extension(".fwc");
    }
    return exportTo(*path);
}

bool ProfileStore::importFrom(const std::filesystem::path& path) {
    // Reset first so a refused file leaves a result with no failure rather than the previous
    // write's.
    lastWrite_ = {};
    ProfileFileReading reading = checkAndReadProfileFile(path);
    // A file that passed but whose described bytes were not all there is refused as well.
    if (reading.result != 1 || !reading.content) {
        prompter_.inform(text("MAIN_PROMPT_INPORT"));
        return false;
    }
    // Key tables built on the built-in stand-in table would disable every key past its 64
    // entries: the image keeps what the keyboard has, and nothing is sent.
    keyboard_.completeConnectReads();
    if (!keyboard_.defaultKeyTableRead()) {
        prompter_.inform(text("MAIN_DEFAULT_MATRIX_PROMPT"));
        lastWrite_.failure = KeyboardWriteFailure::DefaultKeyTable;
        lastWrite_.userTold = true;
        return false;
    }
    // The lock is held through the replace, the write, the cache update and the handler, so no
    // other image change falls between them.
    std::lock_guard lock(settings_.mutex());
    settings_.replace(std::move(*reading.content));
    lastWrite_ = writeSettingsToKeyboard(settings_, workingCopy_, keyboard_, prompter_, true);
    noteKeyboardWrite(settings_, lastWrite_);
    if (imageReplaced_) {
        imageReplaced_();
    }
    return lastWrite_.ok();
}

bool ProfileStore::importConfiguration() {
    const std::optional<std::filesystem::path> path =
        prompter_.chooseFileToOpen(profileFileFilter());
    if (!path) {
        return false;
    }
    return importFrom(*path);
}

std::string profileFileFilter() {
    // The patterns stay as they are; only the names are translated.
    return text("FILE_FILTER_PROFILES") + " (*.fwc);;" + anyFileFilter();
}

std::string anyFileFilter() {
    return text("FILE_FILTER_ALL") + " (*)";
}

}  // namespace quillmar
