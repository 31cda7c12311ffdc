// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/sysfs_hidraw.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace quillmar {
namespace fs = std::filesystem;
namespace {

// A uevent file longer than this is cut at the limit rather than refused, and the keys after the
// cut are lost.
constexpr std::size_t kMaxUeventBytes = 64 * 1024;
// One byte more than any descriptor the kernel hands out, so that an overlong one is seen.
constexpr std::size_t kMaxDescriptorBytes = 4096 + 1;
constexpr std::string_view kHidrawPrefix = "hidraw";

// Reads at most limit bytes. Hitting end of file early sets only failbit, so a short file is kept
// whole and gcount gives its true length. Only a missing file or a stream error gives nothing.
std::optional<std::string> readSmallFile(const fs::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The buffer is sized to the limit up front and shrunk to what was read, so one read call is
    // enough.
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    if (in.bad()) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

template <typename T>
std::optional<T> parseHex(std::string_view text) {
    T value = 0;
    if (text.empty()) {
        return std::nullopt;
    }
    // The whole text must be consumed, so "0x12" stops at the 'x' and is refused. A value too
    // large for T is also refused, because from_chars reports result_out_of_range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The number in "hidrawN", or the largest value for names of another shape (kept, listed last).
std::uint64_t entryNumber(const std::string& name) {
    // rfind with position 0 only tests whether the name starts with the prefix.
    if (name.rfind(kHidrawPrefix, 0) != 0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    const std::string_view digits = std::string_view(name).substr(kHidrawPrefix.size());
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A bare "hidraw", "hidraw3a" or a number that overflows all count as another shape.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return number;
}

// bcdDevice of the USB device above the HID device, when there is one (0 otherwise).
std::uint16_t versionNumberOf(const fs::path& hidDevice) {
    std::error_code ec;
    // canonical resolves the device link to its real directory. bcdDevice is read two levels above
    // it, and the result is 0 when no such file is there.
    const fs::path real = fs::canonical(hidDevice, ec);
    if (ec) {
        return 0;
    }
    const auto text = readSmallFile(real.parent_path().parent_path() / "bcdDevice", 64);
    if (!text) {
        return 0;
    }
    std::string_view trimmed = *text;
    // sysfs values end in a newline, so "0110\n" is trimmed to "0110" and parses to 0x0110.
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' ')) {
        trimmed.remove_suffix(1);
    }
    return parseHex<std::uint16_t>(trimmed).value_or(0);
}

}  // namespace

std::optional<std::vector<std::string>> listHidrawEntries(const fs::path& sysfsRoot) {
    const fs::path classDir = sysfsRoot / "class" / "hidraw";
    std::error_code ec;
    // A missing class directory is a normal empty list, but an error while checking for it means
    // the listing failed.
    if (!fs::exists(classDir, ec)) {
        if (ec) {
            return std::nullopt;
        }
        return std::vector<std::string>{};
    }
    std::vector<std::string> names;
    fs::directory_iterator it(classDir, ec);
    if (ec) {
        return std::nullopt;
    }
    // A failed increment leaves ec set, and that makes the whole listing fail after the loop.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    if (ec) {
        return std::nullopt;
    }
    // Sorting by number puts hidraw2 before hidraw10, and other names (all at the maximum) come
    // last. Equal numbers, such as hidraw02 and hidraw2, fall back to plain name order so the
    // order stays stable.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::uint64_t na = entryNumber(a);
        const std::uint64_t nb = entryNumber(b);
        return na != nb ? na < nb : a < b;
    });
    return names;
}

std::map<std::string, std::string> parseUevent(std::string_view text) {
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline; it is still parsed, and then the text is empty.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Only the first '=' splits, so a value may itself contain '='. A line with no key is
        // skipped.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            continue;
        }
        // emplace keeps the first value when a key repeats.
        values.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return values;
}

// For example, "0003:0000320F:0000505B" gives bus 3, vendor 0x320f and product 0x505b.
std::optional<HidIds> parseHidId(std::string_view value) {
    const std::size_t first = value.find(':');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t second = value.find(':', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto bus = parseHex<std::uint32_t>(value.substr(0, first));
    // Each field is parsed as 32 bits and then range-checked, because the fields hold eight hex
    // digits.
    const auto vendor = parseHex<std::uint32_t>(value.substr(first + 1, second - first - 1));
    // The third field runs to the end, so an extra ":x" makes it fail to parse.
    const auto product = parseHex<std::uint32_t>(value.substr(second + 1));
    if (!bus || !vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) {
        return std::nullopt;
    }
    return HidIds{*bus, static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)};
}

std::optional<fs::path> deviceNodeOf(const fs::path& devRoot, std::string_view devName) {
    // "hidraw3" becomes devRoot/hidraw3; a name that is empty, absolute, or has any "." or ".."
    // part is refused.
    if (devName.empty() || devName.front() == '/') {
        return std::nullopt;
    }
    const fs::path relative(devName);
    for (const fs::path& part : relative) {
        if (part == ".." || part == ".") {
            return std::nullopt;
        }
    }
    return devRoot / relative;
}

std::optional<HidrawNodeInfo> readHidrawNode(const fs::path& sysfsRoot, const fs::path& devRoot,
                                             const std::string& sysName) {
    const fs::path entry = sysfsRoot / "class" / "hidraw" / sysName;
    const auto nodeEvent = readSmallFile(entry / "uevent", kMaxUeventBytes);
    const auto hidEvent = readSmallFile(entry / "device" / "uevent", kMaxUeventBytes);
    const auto descriptor =
        readSmallFile(entry / "device" / "report_descriptor", kMaxDescriptorBytes);
    // The node is skipped unless all three files can be read.
    if (!nodeEvent || !hidEvent || !descriptor) {
        return std::nullopt;
    }
    const auto nodeValues = parseUevent(*nodeEvent);
    const auto hidValues = parseUevent(*hidEvent);
    const auto devName = nodeValues.find("DEVNAME");
    const auto hidId = hidValues.find("HID_ID");
    if (devName == nodeValues.end() || hidId == hidValues.end()) {
        return std::nullopt;
    }
    const auto node = deviceNodeOf(devRoot, devName->second);
    const auto ids = parseHidId(hidId->second);
    if (!node || !ids) {
        return std::nullopt;
    }
    HidrawNodeInfo info;
    info.sysName = sysName;
    info.deviceNode = node->string();
    info.attributes.vendorId = ids->vendorId;
    info.attributes.productId = ids->productId;
    // A missing version does not refuse the node; it stays 0.
    info.attributes.versionNumber = versionNumberOf(entry / "device");
    info.reportDescriptor.assign(descriptor->begin(), descriptor->end());
    return info;
}

}  // namespace quillmar
