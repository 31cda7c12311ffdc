// The whole keyboard configuration between the keyboard, the settings image and files: the
// profile cache file rewritten at every connect, and the .fwc backups the user exports and
// imports.
#pragma once

#include <filesystem>
#include <functional>

#include "device/keyboard_access.h"
#include "keys/key_table_codec.h"
#include "shell/prompter.h"
#include "store/image_format.h"
#include "store/keyboard_writer.h"
#include "store/profile_file_reader.h"
#include "store/settings_image.h"

namespace quillmar {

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
    // The profile file bytes of the keyboard's configuration; nothing when a read failed. A macro
    // area whose stored length is above the keyboard's macro memory (or below its header) counts
    // as no macros, and nothing past its header is read.
    std::optional<std::vector<std::uint8_t>> readKeyboardConfiguration();
    // Writes the image to the cache file when that file exists. 1 when written.
    int saveToCache();
    // The keyboard into the cache file and the image; the default image when the keyboard can't
    // be read. When the cache file can't be written the image still gets what was read, and the
    // failure is reported on standard error and through the prompter
    // ("PROFILE_CACHE_WRITE_ERROR"). Always 1.
    int refreshFromKeyboard();

    // Asks for a .fwc file and writes the image to it.
    bool exportConfiguration();
    bool exportTo(const std::filesystem::path& path);
    // Asks for a .fwc file, checks and loads it, and writes all profiles to the keyboard; a
    // refused file shows "MAIN_PROMPT_INPORT" and sends nothing. While the keyboard's default key
    // table has not been read on this connection nothing is loaded or sent, and
    // "MAIN_DEFAULT_MATRIX_PROMPT" is shown.
    bool importConfiguration();
    bool importFrom(const std::filesystem::path& path);

    std::filesystem::path cachePath() const;

private:
    SettingsImage& settings_;
    WorkingCopy& workingCopy_;
    KeyboardAccess& keyboard_;
    Prompter& prompter_;
    std::filesystem::path programFolder_;
    std::function<void()> imageReplaced_;
    ProfileFileCheck lastCheck_ = ProfileFileCheck::Valid;
};

// The bytes of a profile file made from the keyboard's three key tables and its macro area.
std::vector<std::uint8_t> profileFileFromKeyboardData(const std::array<KeyTable, 3>& keyTables,
                                                      std::span<const std::uint8_t> defaultKeyTable,
                                                      int keyPositions,
                                                      std::span<const std::uint8_t> macroArea);

inline constexpr const char* kProfileFileFilter = "Profile files (*.fwc);;All files (*)";

}  // namespace quillmar
