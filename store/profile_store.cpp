#include "store/profile_store.h"

#include <algorithm>
#include <iostream>
#include <system_error>

#include "keys/key_table_codec.h"
#include "macros/macro_area.h"
#include "shell/file_io.h"
#include "shell/language.h"
#include "shell/text_format.h"
#include "store/user_folder.h"

namespace quillmar {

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

bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

int ProfileStore::backupKeyboardToFile(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> file = readKeyboardConfiguration();
    return file && writeBytes(path, *file) ? 1 : 0;
}

std::optional<std::vector<std::uint8_t>> ProfileStore::readKeyboardConfiguration() {
    const int profile = keyboard_.currentProfile();
    if (profile < 0 || profile > 3) {
        return std::nullopt;
    }
    CommandSet& commands = keyboard_.commands();
    std::array<KeyTable, 3> tables{};
    for (int q = 0; q < 3; ++q) {
        if (commands.ReadKeyTable(tables[static_cast<std::size_t>(q)], q) != kSuccess) {
            return std::nullopt;
        }
    }
    std::vector<std::uint8_t> area(kMacroAreaHeaderSize);
    if (commands.ReadMacroArea(area, area.size()) != kSuccess) {
        return std::nullopt;
    }
    const std::optional<MacroAreaHeader> header = readMacroAreaHeader(area);
    // A length the macro memory can't hold is a corrupt header: no macros, and nothing more is
    // read (a length of 0xFFFF would otherwise cost over a thousand reports).
    if (header && header->length >= kMacroAreaHeaderSize &&
        header->length <= std::max(keyboard_.macroSpace(), 0)) {
        area.assign(header->length, 0);
        if (commands.ReadMacroArea(area, area.size()) != kSuccess) {
            return std::nullopt;
        }
    } else {
        area.clear();
    }
    const std::array<std::uint8_t, 512> defaults = keyboard_.defaultKeyTable();
    return profileFileFromKeyboardData(
        tables, std::span(defaults).first(static_cast<std::size_t>(keyboard_.keyTableSize())),
        keyboard_.keyPositions(), area);
}

int ProfileStore::saveToCache() {
    const std::filesystem::path path = cachePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return 0;
    }
    std::lock_guard lock(settings_.mutex());
    return settings_.saveImageFile(path) ? 1 : 0;
}

int ProfileStore::refreshFromKeyboard() {
    ensureUserFolder(programFolder_);
    const std::filesystem::path path = cachePath();
    std::optional<ImageContent> loaded;
    bool cacheWritten = true;
    if (keyboard_.currentProfile() >= 0) {
        // The cache file gets exactly these bytes; they are decoded here rather than read back,
        // so a cache file that can't be written does not cost what was read.
        if (const std::optional<std::vector<std::uint8_t>> file = readKeyboardConfiguration()) {
            cacheWritten = writeBytes(path, *file);
            loaded = decodeProfileFile(*file);
        }
    }
    {
        std::lock_guard lock(settings_.mutex());
        settings_.replace(loaded ? std::move(*loaded) : defaultImageContent());
        if (imageReplaced_) {
            imageReplaced_();
        }
    }
    if (!cacheWritten) {
        std::cerr << "quillmar: the keyboard's settings were read, but the profile cache file "
                  << path.string() << " could not be written\n";
        prompter_.inform(formatLanguageText(text("PROFILE_CACHE_WRITE_ERROR"), path.string()));
    }
    return 1;
}

bool ProfileStore::exportTo(const std::filesystem::path& path) {
    std::lock_guard lock(settings_.mutex());
    return settings_.saveImageFile(path);
}

bool ProfileStore::exportConfiguration() {
    std::optional<std::filesystem::path> path =
        prompter_.chooseFileToSave(kProfileFileFilter, "*.fwc");
    if (!path) {
        return false;
    }
    if (!path->has_extension()) {
        path->replace_extension(".fwc");
    }
    return exportTo(*path);
}

bool ProfileStore::importFrom(const std::filesystem::path& path) {
    ProfileFileReading reading = checkAndReadProfileFile(path);
    if (reading.result != 1 || !reading.content) {
        prompter_.inform(text("MAIN_PROMPT_INPORT"));
        return false;
    }
    // Key tables built on the built-in stand-in table would disable every key past its 64
    // entries: the image keeps what the keyboard has, and nothing is sent.
    if (!keyboard_.defaultKeyTableRead()) {
        prompter_.inform(text("MAIN_DEFAULT_MATRIX_PROMPT"));
        return false;
    }
    std::lock_guard lock(settings_.mutex());
    settings_.replace(std::move(*reading.content));
    saveToCache();
    const bool written = writeToKeyboard(settings_, workingCopy_, keyboard_, prompter_, true);
    if (imageReplaced_) {
        imageReplaced_();
    }
    return written;
}

bool ProfileStore::importConfiguration() {
    const std::optional<std::filesystem::path> path =
        prompter_.chooseFileToOpen(kProfileFileFilter);
    if (!path) {
        return false;
    }
    return importFrom(*path);
}

}  // namespace quillmar
