// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole keyboard configuration between the keyboard, the settings image and files: the
// profile cache file rewritten at every connect, and the .fwc backups the user exports and
// imports.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/prompter.h"
#include "device/keyboard_access.h"
#include "keys/key_table_codec.h"
#include "store/image_format.h"
#include "store/keyboard_writer.h"
#include "store/profile_file_reader.h"
#include "store/settings_image.h"

namespace quillmar {

// Why the keyboard's configuration could not be read.
enum class KeyboardReadFailure {
    None,
    DefaultKeyTable,  // its default key table (the keys at each position)
    DeviceInfo,       // its device information (the macro memory's size)
    Profile,          // its active profile
    KeyTableUnread,   // the key table of failedProfile
    MacroAreaUnread,  // its macro memory
};

struct KeyboardReadResult {
    KeyboardReadFailure failure = KeyboardReadFailure::None;
    int failedProfile = -1;
    bool ok() const { return failure == KeyboardReadFailure::None; }
};

struct KeyboardReading : KeyboardReadResult {
    std::vector<std::uint8_t> file;    // the profile file bytes, when read
    std::array<KeyTable, 3> tables{};  // the key tables of profiles 0..2 as read
};

// What failed, in the current language, to fill the "%s" of "MAIN_READ_FAILED".
std::string keyboardReadFailureText(const KeyboardReadResult& result);

class ProfileStore {
public:
    ProfileStore(SettingsImage& settings, WorkingCopy& workingCopy, KeyboardAccess& keyboard,
                 Prompter& prompter, std::filesystem::path programFolder);

    // Runs, under the image lock, after the image was replaced from the keyboard or a file (the
    // main window redisplays its key map and clears settingsDirty).
    void setImageReplacedHandler(std::function<void()> handler);

    // 1 valid; 0 missing, too short or invalid ("PROFILE_FORMAT_ERROR" with the path is shown for
    // an invalid header or macro identifiers); -2 the file can't be opened for reading. The file
    // is only read, so read-only backups pass.
    int validateProfileFile(const std::filesystem::path& path);
    ProfileFileCheck lastCheck() const { return lastCheck_; }
    // The same check, with the file decoded from the bytes its header describes when it passed
    // (nothing when those bytes are not all there).
    ProfileFileReading checkAndReadProfileFile(const std::filesystem::path& path);

    // Reads the keyboard's key tables and macro area into a profile file. 1 on success; on
    // failure 0, and an existing file keeps its content.
    int backupKeyboardToFile(const std::filesystem::path& path);
    // The keyboard's configuration as profile file bytes, and the key tables as read. What the
    // connect could not read (default key table, device information) is read again first. A
    // macro area whose stored length is above the keyboard's macro memory (or below its header)
    // counts as no macros, and nothing past its header is read.
    KeyboardReading readKeyboard();
    // The file bytes of readKeyboard; nothing when a read failed.
    std::optional<std::vector<std::uint8_t>> readKeyboardConfiguration();
    // Writes the image to the cache file when that file exists. 1 when written.
    int saveToCache();
    // After a write of `written` to the keyboard: the cache file, when it exists, gets what the
    // keyboard took, so it never holds what the keyboard does not. When the write failed after
    // something was sent, or the cache can't be written, the cache file is removed (and for the
    // latter the user is told, "APPLY_CACHE_WRITE_ERROR").
    void noteKeyboardWrite(SettingsImage& written, const KeyboardWriteResult& result);
    // The keyboard into the cache file and the image. When a read fails the image is kept as it
    // was and marked a stand-in (nothing built from it is written to the keyboard until a
    // refresh succeeds); the caller tells the user. When the cache file can't be written the
    // image still gets what was read, the stale cache file is removed, and the failure is
    // reported on standard error and through the prompter ("PROFILE_CACHE_WRITE_ERROR").
    KeyboardReadResult refreshFromKeyboard();

    // Asks for a .fwc file and writes the image to it.
    bool exportConfiguration();
    bool exportTo(const std::filesystem::path& path);
    // Asks for a .fwc file, checks and loads it, and writes all profiles to the keyboard; a
    // refused file shows "MAIN_PROMPT_INPORT" and sends nothing. When the keyboard's default key
    // table can't be read on this connection (it is read again first) nothing is loaded or sent,
    // and "MAIN_DEFAULT_MATRIX_PROMPT" is shown. lastWrite() says what a failed write did.
    bool importConfiguration();
    bool importFrom(const std::filesystem::path& path);
    const KeyboardWriteResult& lastWrite() const { return lastWrite_; }

    std::filesystem::path cachePath() const;

private:
    void dropStaleCache(const std::filesystem::path& path);

    SettingsImage& settings_;
    WorkingCopy& workingCopy_;
    KeyboardAccess& keyboard_;
    Prompter& prompter_;
    std::filesystem::path programFolder_;
    std::function<void()> imageReplaced_;
    ProfileFileCheck lastCheck_ = ProfileFileCheck::Valid;
    KeyboardWriteResult lastWrite_;
};

// The bytes of a profile file made from the keyboard's three key tables and its macro area.
std::vector<std::uint8_t> profileFileFromKeyboardData(const std::array<KeyTable, 3>& keyTables,
                                                      std::span<const std::uint8_t> defaultKeyTable,
                                                      int keyPositions,
                                                      std::span<const std::uint8_t> macroArea);

// The filter of the file dialogs that choose a profile file, in the current language:
// "Profile files (*.fwc);;All files (*)" ("FILE_FILTER_PROFILES", "FILE_FILTER_ALL").
std::string profileFileFilter();
// "All files (*)".
std::string anyFileFilter();

}  // namespace quillmar
