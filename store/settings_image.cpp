// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/settings_image.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "config/file_io.h"
#include "store/profile_file_reader.h"

namespace quillmar {
namespace {

bool hasSideTextType(KeyFunctionType type) {
    return type == KeyFunctionType::LaunchProgram || type == KeyFunctionType::TextBlock;
}

constexpr std::size_t kRecordValueOffset = 4;  // the value field within a record
constexpr unsigned kRecordBits = 11;           // record indices 0..2047
static_assert(kKeyFunctionRecordCount <= (1u << kRecordBits));

// The type field of record i, read on its own: most records have no side text.
KeyFunctionType recordType(const ImageBytes& image, std::size_t i) {
    return static_cast<KeyFunctionType>(readU16(image, recordOffset(i)));
}

std::span<std::uint8_t, kKeyFunctionRecordSize> recordBytes(ImageBytes& image, std::size_t i) {
    return std::span<std::uint8_t, kKeyFunctionRecordSize>(image.data() + recordOffset(i),
                                                           kKeyFunctionRecordSize);
}

KeyFunctionRecord readRecord(const ImageBytes& image, std::size_t i) {
    return KeyFunctionRecord::fromBytes(std::span<const std::uint8_t, kKeyFunctionRecordSize>(
        image.data() + recordOffset(i), kKeyFunctionRecordSize));
}

// The side texts of the records of types 3 and 6, found in one pass over the text area. A text
// runs from its record's offset (bit 0 cleared) to the first 0 character after it. The starts are
// taken in ascending order: records at the same start share one copy of its text; a start inside
// a text already taken, or without a terminator before the end of the area, gives no text. So
// each byte of the area is in one stored text at most, however many records point into it.
void decodeSideTexts(const ImageBytes& image, std::span<const std::uint8_t> area,
                     std::vector<SideText>& texts) {
    // Each start as one number, offset above record, so that ordering them is one comparison.
    std::vector<std::uint64_t> starts;
    for (std::size_t i = 0; i < kKeyFunctionRecordCount; ++i) {
        if (!hasSideTextType(recordType(image, i))) {
            continue;
        }
        const std::uint64_t offset = readU32(image, recordOffset(i) + kRecordValueOffset) & ~1u;
        if (offset < area.size()) {
            starts.push_back(offset << kRecordBits | i);
        }
    }
    if (!std::is_sorted(starts.begin(), starts.end())) {
        std::sort(starts.begin(), starts.end());  // files written here are in order already
    }
    std::size_t untaken = 0;  // the first byte that no text has taken or scanned
    std::size_t lastStart = area.size();
    SideText last;
    for (const std::uint64_t start : starts) {
        const auto offset = static_cast<std::size_t>(start >> kRecordBits);
        const auto record = static_cast<std::size_t>(start & ((1u << kRecordBits) - 1));
        if (offset == lastStart && last) {
            texts[record] = last;  // the same text, stored once
            continue;
        }
        if (offset < untaken) {
            continue;  // inside an earlier text
        }
        std::size_t end = offset;
        while (end + 1 < area.size() && (area[end] | area[end + 1]) != 0) {
            end += 2;
        }
        if (end + 1 >= area.size()) {
            untaken = area.size();  // no terminator here, so none for any later start either
            continue;
        }
        std::u16string text;
        text.reserve((end - offset) / 2);
        for (std::size_t at = offset; at < end; at += 2) {
            text.push_back(static_cast<char16_t>(area[at] | (area[at + 1] << 8)));
        }
        last = SideText(std::move(text));
        lastStart = offset;
        texts[record] = last;
        untaken = end + 2;
    }
}

}  // namespace

std::uint32_t packedSideTextBytes(const std::vector<SideText>& texts) {
    std::unordered_set<const void*> counted;
    counted.reserve(texts.size());
    std::uint32_t total = 0;
    for (const SideText& text : texts) {
        if (text && counted.insert(text.storage()).second) {
            total += sideTextLength(text);
        }
    }
    return total;
}

std::uint32_t ImageContent::sideTextTotal() const {
    return packedSideTextBytes(sideTexts);
}

KeyFunctionRecord ImageContent::record(std::size_t block, std::size_t keyIndex) const {
    return readRecord(image, block * kKeyFunctionRecordsPerBlock + keyIndex);
}

void ImageContent::setRecord(std::size_t block, std::size_t keyIndex,
                             const KeyFunctionRecord& record) {
    record.toBytes(recordBytes(image, block * kKeyFunctionRecordsPerBlock + keyIndex));
}

ImageContent defaultImageContent(std::uint8_t flag) {
    ImageContent content;
    writeImageHeader(content.image, 0, 0, flag);
    std::copy(deviceInfoTemplate().begin(), deviceInfoTemplate().end(),
              content.image.begin() + kDeviceInfoTemplateOffset);
    for (std::size_t slot = 256; slot < 274; ++slot) {
        KeyFunctionRecord record;
        record.extra = gKeyIdentifier(static_cast<int>(slot));
        content.setRecord(0, slot, record);
    }
    return content;
}

std::vector<std::uint8_t> packSideTexts(ImageBytes& image, const std::vector<SideText>& texts) {
    // Every stored text counts once in the area's size; those of records of types 3 and 6 get
    // their offset in record order when first met.
    constexpr std::uint32_t kNotPlaced = 0xFFFFFFFF;
    std::unordered_map<const void*, std::uint32_t> offsets;
    offsets.reserve(texts.size());
    std::uint32_t total = 0;
    for (const SideText& text : texts) {
        if (text && offsets.emplace(text.storage(), kNotPlaced).second) {
            total += sideTextLength(text);
        }
    }
    std::vector<std::uint8_t> area(total, 0);
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < texts.size() && i < kKeyFunctionRecordCount; ++i) {
        const std::uint32_t length = sideTextLength(texts[i]);
        if (length == 0 || !hasSideTextType(recordType(image, i))) {
            continue;
        }
        std::uint32_t& placed = offsets.find(texts[i].storage())->second;  // counted above
        if (placed == kNotPlaced) {
            const std::uint32_t at = offset & ~1u;
            for (std::size_t c = 0; c < texts[i]->size(); ++c) {
                area[at + 2 * c] = static_cast<std::uint8_t>((*texts[i])[c] & 0xFF);
                area[at + 2 * c + 1] = static_cast<std::uint8_t>((*texts[i])[c] >> 8);
            }
            placed = offset;
            offset += length;
        }
        KeyFunctionRecord record = readRecord(image, i);
        record.value = static_cast<std::int32_t>(placed);
        record.toBytes(recordBytes(image, i));
    }
    return area;
}

std::vector<std::uint8_t> encodeProfileFile(ImageContent& content) {
    const std::vector<std::uint8_t> area = packSideTexts(content.image, content.sideTexts);
    writeImageHeader(content.image, content.macros.size(), static_cast<std::uint32_t>(area.size()),
                     0);
    std::vector<std::uint8_t> file(content.image.begin(), content.image.end());
    file.reserve(kImageSize + content.macros.size() * kMacroBlockSize + area.size());
    std::array<std::uint8_t, kMacroBlockSize> block{};
    for (const MacroBlock& macro : content.macros) {
        macro.toBytes(block);
        file.insert(file.end(), block.begin(), block.end());
    }
    file.insert(file.end(), area.begin(), area.end());
    return file;
}

std::optional<ImageContent> decodeProfileFile(std::span<const std::uint8_t> file) {
    if (file.size() < kImageSize) {
        return std::nullopt;
    }
    const std::uint64_t macroCount = readU16(file, kHeaderMacroCountOffset);
    if (macroCount > kMaxImportedMacroBlocks || describedFileLength(file) > file.size() ||
        checkMacroBlockIdentifiers(file) != ProfileFileCheck::Valid) {
        return std::nullopt;
    }
    ImageContent content;
    std::copy_n(file.begin(), kImageSize, content.image.begin());
    std::size_t at = kImageSize;
    content.macros.reserve(static_cast<std::size_t>(macroCount));
    for (std::uint64_t m = 0; m < macroCount; ++m, at += kMacroBlockSize) {
        content.macros.push_back(MacroBlock::fromBytes(
            std::span<const std::uint8_t, kMacroBlockSize>(file.data() + at, kMacroBlockSize)));
    }
    const std::size_t textSize = readU32(file, kHeaderTextSizeOffset);
    decodeSideTexts(content.image, file.subspan(at, textSize), content.sideTexts);
    return content;
}

SettingsImage::SettingsImage() {
    replace(defaultImageContent());
}

bool SettingsImage::createDefaultImage(const std::optional<std::filesystem::path>& path,
                                       std::uint8_t flag, bool keepInMemory) {
    std::lock_guard lock(mutex_);
    ImageContent content = defaultImageContent(flag);
    if (keepInMemory) {
        replace(std::move(content));
        return true;
    }
    if (!path) {
        return false;
    }
    return writeFileAtomically(
        *path, std::string_view(reinterpret_cast<const char*>(content.image.data()), kImageSize));
}

bool SettingsImage::loadImageFile(const std::filesystem::path& path) {
    std::optional<ImageContent> loaded = readProfileFile(path);
    if (!loaded) {
        return false;
    }
    std::lock_guard lock(mutex_);
    replace(std::move(*loaded));
    return true;
}

bool SettingsImage::saveImageFile(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    const std::vector<std::uint8_t> file = encodeProfileFile(content_);
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

void SettingsImage::freeSideTexts() {
    std::lock_guard lock(mutex_);
    revision_.fetch_add(1);
    std::fill(content_.sideTexts.begin(), content_.sideTexts.end(), std::nullopt);
}

void SettingsImage::freeMacroBlocks() {
    std::lock_guard lock(mutex_);
    revision_.fetch_add(1);
    content_.macros.clear();
}

void SettingsImage::freeImage() {
    std::lock_guard lock(mutex_);
    revision_.fetch_add(1);
    content_.image.fill(0);
}

void SettingsImage::replace(ImageContent content) {
    std::lock_guard lock(mutex_);
    content_ = std::move(content);
    revision_.fetch_add(1);
}

}  // namespace quillmar
