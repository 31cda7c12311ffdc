// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/state_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace quillmar::sim {
namespace {

// Layout: magic, vendor and product (u16 each), then each memory as a u32 length and its bytes.
constexpr std::string_view kMagic = "QUILLMAR-SIM\x01";

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Writes a little-endian u32 length prefix, then the bytes themselves. Bytes must offer size(),
// begin() and end(), as the FirmwareMemory members passed by saveStateFile do.
template <typename Bytes>
void putBlock(std::vector<std::uint8_t>& out, const Bytes& bytes) {
    putU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Walks a byte vector front to back. Each successful take moves pos_ forward, and pos_ never
// passes the vector's size. It holds a reference, so the vector must outlive the Reader, as the
// local bytes in loadStateFile does.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    bool take(std::size_t count, const std::uint8_t*& at) {
        // Written as a subtraction so pos_ + count cannot wrap. With 20 bytes and pos_ at 18, a
        // count of 4 fails because 4 > 2, and pos_ stays at 18.
        if (count > bytes_.size() - pos_) {
            return false;
        }
        at = bytes_.data() + pos_;
        pos_ += count;
        return true;
    }
    bool u16(std::uint16_t& value) {
        const std::uint8_t* at = nullptr;
        if (!take(2, at)) {
            return false;
        }
        // Reads low byte first, matching the two bytes per id that saveStateFile writes: bytes 5b
        // 50 give 0x505b.
        value = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
        return true;
    }
    // A block whose length must be exactly `expected`.
    template <typename Bytes>
    bool block(Bytes& out, std::size_t expected) {
        const std::uint8_t* at = nullptr;
        if (!take(4, at)) {
            return false;
        }
        std::uint32_t length = 0;
        // Rebuilds the little-endian length from the last byte down: bytes 00 02 00 00 give 512.
        for (int i = 3; i >= 0; --i) {
            length = (length << 8) | at[i];
        }
        // A length other than expected fails before anything is copied. A file whose memories have
        // other sizes than this model's is therefore refused, and copy_n writes exactly expected
        // bytes, which loadStateFile sets to out.size().
        if (length != expected || !take(length, at)) {
            return false;
        }
        std::copy_n(at, length, out.begin());
        return true;
    }
    // loadStateFile requires this after the last block, so any trailing bytes make the file count
    // as damaged.
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

LoadedState loadStateFile(const std::filesystem::path& file, const KeyboardModel& model) {
    LoadedState result;
    std::ifstream in(file, std::ios::binary);
    // An open failure is told apart by exists(). A missing file returns neither memory nor error
    // text, while any other failure sets the error.
    if (!in) {
        if (std::filesystem::exists(file)) {
            result.error = "cannot read the simulator state file " + file.string();
        }
        return result;
    }
    // The whole file is read into memory before parsing. istreambuf_iterator on a binary stream
    // keeps every byte unchanged.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Reader reader(bytes);
    const std::uint8_t* magic = nullptr;
    // A file shorter than the magic fails take and gets the same message as a wrong magic. The
    // comparison is byte for byte over kMagic.size().
    if (!reader.take(kMagic.size(), magic) ||
        std::string_view(reinterpret_cast<const char*>(magic), kMagic.size()) != kMagic) {
        result.error = file.string() + " is not a simulator state file";
        return result;
    }
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    if (!reader.u16(vendor) || !reader.u16(product)) {
        result.error = "the simulator state file " + file.string() + " is damaged";
        return result;
    }
    // Both pairs are printed as four hex digits each, as in 320f:505b; the fixed text plus two
    // pairs fits in 96 bytes.
    if (vendor != model.vendorId || product != model.productId) {
        char text[96];
        std::snprintf(text, sizeof text, " holds a %04x:%04x keyboard, not %04x:%04x", vendor,
                      product, model.vendorId, model.productId);
        result.error = file.string() + text;
        return result;
    }
    // Starting from the factory memory gives every array this model's size, which is each block's
    // expected length. On any failure this copy is dropped and result.memory stays empty.
    FirmwareMemory memory = factoryMemory(model);
    // Blocks are read in the order saveStateFile writes them. && stops at the first failing block,
    // and atEnd refuses bytes left after the macro area.
    const bool ok = reader.block(memory.deviceInfo, memory.deviceInfo.size()) &&
                    reader.block(memory.parameters, memory.parameters.size()) &&
                    reader.block(memory.keyTables, memory.keyTables.size()) &&
                    reader.block(memory.defaultKeyTable, memory.defaultKeyTable.size()) &&
                    reader.block(memory.keyColors, memory.keyColors.size()) &&
                    reader.block(memory.macroArea, memory.macroArea.size()) && reader.atEnd();
    if (!ok) {
        result.error = "the simulator state file " + file.string() + " is damaged";
        return result;
    }
    result.memory = std::move(memory);
    return result;
}

std::string modelName(const KeyboardModel& model) {
    char text[16];
    std::snprintf(text, sizeof text, "%04x:%04x", model.vendorId, model.productId);
    return text;
}

// Checks run from cheap to full: the file's status, then the header's magic and ids, then a
// complete loadStateFile with the held model. The memory that load returns is not kept; only the
// model is.
SimulatedModelChoice chooseSimulatedModel(const std::optional<std::filesystem::path>& stateFile,
                                          const std::optional<KeyboardModel>& requested) {
    SimulatedModelChoice choice;
    const KeyboardModel fallback = requested.value_or(kModel505B);
    if (!stateFile) {
        choice.model = fallback;
        return choice;
    }
    const std::filesystem::path& file = *stateFile;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // Tested before ec, so a path that does not exist counts as a new keyboard even when status
    // also reports it through ec.
    if (status.type() == std::filesystem::file_type::not_found) {
        choice.model = fallback;  // a new keyboard, saved there once something is written
        return choice;
    }
    if (ec) {
        choice.error =
            "cannot read the simulator state file " + file.string() + ": " + ec.message();
        return choice;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        choice.error = "the simulator state file " + file.string() + " is not a regular file";
        return choice;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        choice.error = "cannot read the simulator state file " + file.string() + ": " +
                       std::generic_category().message(errno);
        return choice;
    }
    // Only the magic and the two u16 ids are read here, kMagic.size() + 4 bytes.
    std::array<char, kMagic.size() + 4> header{};
    in.read(header.data(), header.size());
    // Fewer bytes than the magic, or another magic, means another kind of file. A correct magic
    // followed by fewer than 4 bytes is reported below as damaged.
    if (in.gcount() < static_cast<std::streamsize>(kMagic.size()) ||
        std::string_view(header.data(), kMagic.size()) != kMagic) {
        choice.error = file.string() +
                       " is not a simulator state file; name another file, or one that does not "
                       "exist yet";
        return choice;
    }
    if (in.gcount() < static_cast<std::streamsize>(header.size())) {
        choice.error = "the simulator state file " + file.string() + " is damaged";
        return choice;
    }
    const auto byte = [&header](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(header[kMagic.size() + i]));
    };
    // Same low-byte-first order as Reader::u16. The lambda casts through unsigned char so bytes
    // above 0x7f are not sign-extended.
    const auto vendor = static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
    const auto product = static_cast<std::uint16_t>(byte(2) | (byte(3) << 8));
    const std::optional<KeyboardModel> held = findKeyboardModel(vendor, product);
    if (!held) {
        char text[16];
        std::snprintf(text, sizeof text, "%04x:%04x", vendor, product);
        choice.error = "the simulator state file " + file.string() + " holds a keyboard " + text +
                       " that cannot be simulated (only 0c45:7903 and 320f:505b)";
        return choice;
    }
    if (requested &&
        (requested->vendorId != held->vendorId || requested->productId != held->productId)) {
        choice.error = "the simulator state file " + file.string() + " holds a " +
                       modelName(*held) + " keyboard, but --model asks for " +
                       modelName(*requested) +
                       "; leave out --model to use the file's keyboard, or name another file";
        return choice;
    }
    // The whole file is loaded now, so a damaged file is reported before the keyboard is made.
    LoadedState loaded = loadStateFile(file, *held);
    if (!loaded.memory) {
        choice.error = loaded.error;
        return choice;
    }
    choice.model = *held;
    return choice;
}

bool saveStateFile(const std::filesystem::path& file, const KeyboardModel& model,
                   const FirmwareMemory& memory) {
    // Builds the layout loadStateFile reads: the magic, then vendor and product low byte first,
    // then six blocks in the loader's order.
    std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
    for (std::uint16_t id : {model.vendorId, model.productId}) {
        bytes.push_back(static_cast<std::uint8_t>(id & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(id >> 8));
    }
    putBlock(bytes, memory.deviceInfo);
    putBlock(bytes, memory.parameters);
    putBlock(bytes, memory.keyTables);
    putBlock(bytes, memory.defaultKeyTable);
    putBlock(bytes, memory.keyColors);
    putBlock(bytes, memory.macroArea);

    // The temporary file is the target's path with ".tmp" appended. Both are in one directory, so
    // rename replaces the old file in one step.
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the FILE through fclose before rename runs.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(temp.c_str(), "wb"),
                                                                  &std::fclose);
        if (!out) {
            return false;
        }
        // fflush hands the stdio buffer to the file and fsync pushes it to the disk, so the
        // renamed file holds the full contents. A short write or any failing step removes the
        // temporary file.
        const bool written =
            std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size() &&
            std::fflush(out.get()) == 0 && ::fsync(fileno(out.get())) == 0;
        if (!written) {
            std::filesystem::remove(temp);
            return false;
        }
    }
    std::error_code ec;
    // The error_code overloads keep a failed rename from throwing. The old file is left as it was
    // and the temporary one is removed.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace quillmar::sim
