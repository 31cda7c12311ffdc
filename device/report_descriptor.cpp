// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The report-descriptor parser: walks the short and long items of a descriptor and collects, per
// top-level application collection, every Input, Output and Feature field with the global and
// local state in force for it.
#include "device/report_descriptor.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "device/report_descriptor_usages.h"

namespace quillmar {
namespace {

// Bounds that no real keyboard comes near; a descriptor beyond them is refused rather than
// trusted with memory.
constexpr std::size_t kMaxDescriptorBytes = 4096;
// Each limit is checked where its item is read. Passing any of them makes run() return nothing
// rather than a partial descriptor.
constexpr std::size_t kMaxCollectionDepth = 32;
constexpr std::size_t kMaxPushDepth = 32;
constexpr std::uint32_t kMaxReportSize = 256;
constexpr std::uint32_t kMaxReportCount = 12288;
constexpr std::size_t kMaxLocalUsages = 4096;
// One report may span at most 65534 bytes, so that reportByteLength's added report id byte still
// fits a 16-bit length: 65534 * 8 bits rounds to 65534 bytes, plus 1 gives 0xFFFF.
constexpr std::uint64_t kMaxReportBits =
    (std::uint64_t{std::numeric_limits<std::uint16_t>::max()} - 1) * 8;
// Data controls are counted across the whole descriptor. The usage-list entries and value items
// below are limits per collection, checked by withinItemBudget after parsing.
constexpr std::uint64_t kMaxDataControls = 65536;
constexpr std::uint64_t kMaxUsageListEntries = std::uint64_t{1} << 20;
constexpr std::uint64_t kMaxValueItems = 65536;

// The item type is bits 2–3 of an item's prefix byte and the tag is bits 4–7. The enumerators
// below are those fields' values.
enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1, kLocal = 2, kReserved = 3 };

enum MainTag : std::uint8_t {
    kInput = 0x8,
    kOutput = 0x9,
    kCollection = 0xA,
    kFeature = 0xB,
    kEndCollection = 0xC,
};

enum GlobalTag : std::uint8_t {
    kUsagePage = 0x0,
    kLogicalMin = 0x1,
    kLogicalMax = 0x2,
    kPhysicalMin = 0x3,
    kPhysicalMax = 0x4,
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB,
};

enum LocalTag : std::uint8_t { kUsage = 0x0, kUsageMin = 0x1, kUsageMax = 0x2 };

// Compared with the low byte of a Collection item's data. Only this kind, opened at depth 0,
// becomes a top-level collection.
constexpr std::uint32_t kApplicationCollection = 1;
// This prefix starts a long item: a data-size byte and a tag byte follow it, then the data.
constexpr std::uint8_t kLongItemPrefix = 0xFE;

// An item's data with its size, read as the HID rules say: little-endian, signed where signed.
struct ItemData {
    std::uint32_t value = 0;
    std::size_t size = 0;

    // Sign-extends from the width the item was written in. A 1-byte FF gives -1, a 2-byte 00FF
    // gives 255, and an item with no data gives 0.
    std::int64_t asSigned() const {
        switch (size) {
            case 1:
                return static_cast<std::int8_t>(value);
            case 2:
                return static_cast<std::int16_t>(value);
            case 4:
                return static_cast<std::int32_t>(value);
            default:
                return 0;
        }
    }
};

// Global items stay in force across main items until changed. Push and Pop save and restore this
// whole set at once.
struct GlobalState {
    std::uint16_t usagePage = 0;
    ItemData logicalMin;
    ItemData logicalMax;
    ItemData physicalMin;
    ItemData physicalMax;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};

// A usage as written in a local item: a 32-bit usage carries its own page.
struct LocalUsage {
    std::uint16_t usage = 0;
    std::uint16_t page = 0;
    bool hasPage = false;
};

// A 4-byte usage item holds its page in the high half, so 0x00090001 gives page 9, usage 1.
// Shorter items leave the page to the Usage Page global in force.
LocalUsage localUsageOf(const ItemData& data) {
    LocalUsage usage;
    usage.usage = static_cast<std::uint16_t>(data.value & 0xFFFF);
    if (data.size == 4) {
        usage.page = static_cast<std::uint16_t>(data.value >> 16);
        usage.hasPage = true;
    }
    return usage;
}

// One usage or one usage range, in the order the local items named them.
struct UsageSegment {
    LocalUsage first;
    LocalUsage last;
    bool isRange = false;
};

// Local items apply only to the next main item, and mainItem clears this after every one.
// pendingMin and pendingMax hold a half-written range until its other end arrives.
struct LocalState {
    std::vector<UsageSegment> segments;
    std::optional<LocalUsage> pendingMin;
    std::optional<LocalUsage> pendingMax;
};

// Resolves the pair of extremes: a non-negative minimum makes the maximum unsigned, so 0..255
// written as 00 / FF means what its author meant.
std::pair<std::int32_t, std::int32_t> resolveExtremes(const ItemData& minData,
                                                      const ItemData& maxData) {
    const std::int64_t min = minData.asSigned();
    std::int64_t max = maxData.asSigned();
    // Example: min 00 and max FF, both 1 byte, read as 0 and -1. Since -1 < 0 and the minimum is
    // non-negative, max becomes 255. A 4-byte FFFFFFFF stays -1, because its unsigned value does
    // not fit in int32.
    if (min >= 0 && max < min && maxData.size > 0) {
        const std::int64_t unsignedMax = maxData.value;
        if (unsignedMax <= std::numeric_limits<std::int32_t>::max()) {
            max = unsignedMax;
        }
    }
    return {static_cast<std::int32_t>(min), static_cast<std::int32_t>(max)};
}

std::uint16_t pageOf(const LocalUsage& usage, std::uint16_t globalPage) {
    return usage.hasPage ? usage.page : globalPage;
}

class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Walks the items front to back and dispatches each short item by its type. A truncated item,
    // any handler's refusal, an unclosed collection or a failed finish() ends the parse with
    // nothing.
    std::optional<HidReportDescriptor> run() {
        if (bytes_.size() > kMaxDescriptorBytes) {
            return std::nullopt;
        }
        std::size_t pos = 0;
        while (pos < bytes_.size()) {
            const std::uint8_t prefix = bytes_[pos];
            if (prefix == kLongItemPrefix) {
                // Long items: no tag is defined for them; skip the data.
                if (pos + 2 >= bytes_.size()) {
                    return std::nullopt;
                }
                const std::size_t dataSize = bytes_[pos + 1];
                // pos + 3 <= size holds here, so this subtraction cannot wrap. The whole data must
                // fit in the bytes that remain.
                if (bytes_.size() - pos - 3 < dataSize) {
                    return std::nullopt;
                }
                pos += 3 + dataSize;
                continue;
            }
            const std::size_t sizeCode = prefix & 0x3;
            ItemData data;
            // Size code 3 means four data bytes, not three. For example, prefix 0x27 has code 3
            // and reads a 4-byte value.
            data.size = sizeCode == 3 ? 4 : sizeCode;
            // pos < size, so the count after the prefix byte is never negative. All data bytes
            // must be present.
            if (bytes_.size() - pos - 1 < data.size) {
                return std::nullopt;
            }
            // Little-endian: data bytes 34 12 give 0x1234.
            for (std::size_t i = 0; i < data.size; ++i) {
                data.value |= std::uint32_t{bytes_[pos + 1 + i]} << (8 * i);
            }
            pos += 1 + data.size;
            // Example: prefix 0x05 is size 1, type 1 (global), tag 0 (usage page). Prefix 0xA1 is
            // size 1, type 0 (main), tag 0xA (collection).
            const auto type = static_cast<std::uint8_t>((prefix >> 2) & 0x3);
            const auto tag = static_cast<std::uint8_t>(prefix >> 4);
            bool ok = true;
            switch (type) {
                case kMain:
                    ok = mainItem(tag, data);
                    break;
                case kGlobal:
                    ok = globalItem(tag, data);
                    break;
                case kLocal:
                    ok = localItem(tag, data);
                    break;
                default:
                    break;  // reserved item type: nothing to do
            }
            if (!ok) {
                return std::nullopt;
            }
        }
        // Every Collection must be matched by an End Collection before the bytes run out.
        if (depth_ != 0 || !finish()) {
            return std::nullopt;
        }
        return std::move(result_);
    }

private:
    bool mainItem(std::uint8_t tag, const ItemData& data) {
        bool ok = true;
        switch (tag) {
            case kInput:
                ok = addField(HidReportType::Input, data.value);
                break;
            case kOutput:
                ok = addField(HidReportType::Output, data.value);
                break;
            case kFeature:
                ok = addField(HidReportType::Feature, data.value);
                break;
            case kCollection:
                ok = openCollection(data.value);
                break;
            case kEndCollection:
                ok = closeCollection();
                break;
            default:
                break;  // reserved main item
        }
        // Cleared after every main item, reserved ones included, so usages named before one main
        // item never reach the next.
        local_ = LocalState{};
        return ok;
    }

    bool globalItem(std::uint8_t tag, const ItemData& data) {
        switch (tag) {
            case kUsagePage:
                // Only the low 16 bits are kept as the page.
                global_.usagePage = static_cast<std::uint16_t>(data.value & 0xFFFF);
                break;
            case kLogicalMin:
                // Stored with its size so resolveExtremes can sign-extend from the width that was
                // written.
                global_.logicalMin = data;
                break;
            case kLogicalMax:
                global_.logicalMax = data;
                break;
            case kPhysicalMin:
                global_.physicalMin = data;
                break;
            case kPhysicalMax:
                global_.physicalMax = data;
                break;
            case kReportSize:
                // A size of 0 is accepted here; addField then skips such a field as occupying no
                // bits.
                if (data.value > kMaxReportSize) {
                    return false;
                }
                global_.reportSize = data.value;
                break;
            case kReportId:
                // Report id 0 is refused when written explicitly. Any id marks the whole
                // descriptor as numbered, and finish() checks that against fields with no id.
                if (data.value == 0 || data.value > 0xFF) {
                    return false;
                }
                global_.reportId = static_cast<std::uint8_t>(data.value);
                result_.usesReportIds = true;
                break;
            case kReportCount:
                if (data.value > kMaxReportCount) {
                    return false;
                }
                global_.reportCount = data.value;
                break;
            case kPush:
                // Push saves a copy of the whole global state and Pop restores the latest copy.
                // Pop with nothing saved is malformed.
                if (stack_.size() >= kMaxPushDepth) {
                    return false;
                }
                stack_.push_back(global_);
                break;
            case kPop:
                if (stack_.empty()) {
                    return false;
                }
                global_ = stack_.back();
                stack_.pop_back();
                break;
            default:
                break;  // unit, unit exponent, reserved: not needed here
        }
        return true;
    }

    bool localItem(std::uint8_t tag, const ItemData& data) {
        switch (tag) {
            case kUsage:
                // Each Usage counts as one segment against kMaxLocalUsages; fillUsages also checks
                // the expanded total.
                if (local_.segments.size() >= kMaxLocalUsages) {
                    return false;
                }
                local_.segments.push_back(
                    UsageSegment{localUsageOf(data), localUsageOf(data), false});
                break;
            case kUsageMin:
                local_.pendingMin = localUsageOf(data);
                // Min and Max may come in either order; completeRange waits until both are
                // present.
                return completeRange();
            case kUsageMax:
                local_.pendingMax = localUsageOf(data);
                return completeRange();
            default:
                break;  // designators, strings and delimiters are ignored
        }
        return true;
    }

    bool completeRange() {
        // Only one end has been seen so far, so there is nothing to check yet.
        if (!local_.pendingMin || !local_.pendingMax) {
            return true;
        }
        const LocalUsage first = *local_.pendingMin;
        const LocalUsage last = *local_.pendingMax;
        // Both ends are cleared before the checks, so the next Min/Max pair starts fresh.
        local_.pendingMin.reset();
        local_.pendingMax.reset();
        // A range must not run backwards, and both ends must name the same page or neither must.
        // For example, Min 0x01 with a 4-byte Max 0x00090005 is refused, because only one end
        // carries a page.
        if (last.usage < first.usage || first.hasPage != last.hasPage || first.page != last.page) {
            return false;  // contradictory range
        }
        if (local_.segments.size() >= kMaxLocalUsages) {
            return false;
        }
        local_.segments.push_back(UsageSegment{first, last, true});
        return true;
    }

    bool openCollection(std::uint32_t kind) {
        if (depth_ >= kMaxCollectionDepth) {
            return false;
        }
        // Only the outermost Collection can start a top-level collection; nested ones just deepen
        // the nesting.
        if (depth_ == 0) {
            // An outermost collection that is not an application collection leaves current_ empty.
            // Fields inside it still take report bits but are not kept.
            current_.reset();
            if ((kind & 0xFF) == kApplicationCollection) {
                HidTopLevelCollection collection;
                if (!local_.segments.empty()) {
                    // The collection's usage comes from the first usage named before it. Without
                    // one, only the page is set and the usage stays 0.
                    const LocalUsage& first = local_.segments.front().first;
                    collection.usagePage = pageOf(first, global_.usagePage);
                    collection.usage = first.usage;
                } else {
                    collection.usagePage = global_.usagePage;
                }
                result_.collections.push_back(std::move(collection));
                // current_ is an index, so later push_back calls on collections cannot leave it
                // dangling.
                current_ = result_.collections.size() - 1;
            }
        }
        ++depth_;
        return true;
    }

    bool closeCollection() {
        // End Collection with nothing open is malformed.
        if (depth_ == 0) {
            return false;
        }
        --depth_;
        if (depth_ == 0) {
            current_.reset();
        }
        return true;
    }

    bool fillUsages(HidReportField& field) const {
        // With no usages named, the field gets only the global page.
        if (local_.segments.empty()) {
            field.usagePage = global_.usagePage;
            return true;
        }
        // The page of the first usage named stands for the whole field.
        field.usagePage = pageOf(local_.segments.front().first, global_.usagePage);
        // A lone range is kept as min and max instead of being expanded.
        if (local_.segments.size() == 1 && local_.segments.front().isRange) {
            field.hasRange = true;
            field.usageMin = local_.segments.front().first.usage;
            field.usageMax = local_.segments.front().last.usage;
            return true;
        }
        // Usages named alone, or ranges mixed with them: list every usage in the order named.
        std::size_t total = 0;
        // Each segment adds last - first + 1 usages, and a single Usage has first == last.
        // Example: Usage 5, then Min 10 and Max 12, gives a total of 4.
        for (const UsageSegment& segment : local_.segments) {
            total += static_cast<std::size_t>(segment.last.usage - segment.first.usage) + 1;
        }
        // The expanded total is capped too, so a range of 0..0xFFFF never allocates 65536 entries.
        if (total > kMaxLocalUsages) {
            return false;
        }
        field.usages.reserve(total);
        for (const UsageSegment& segment : local_.segments) {
            // The 32-bit counter lets the loop end even when last.usage is 0xFFFF.
            for (std::uint32_t usage = segment.first.usage; usage <= segment.last.usage; ++usage) {
                field.usages.push_back(static_cast<std::uint16_t>(usage));
            }
        }
        return true;
    }

    bool addField(HidReportType type, std::uint32_t flags) {
        // A field of zero size or count adds nothing and moves no offset.
        if (global_.reportSize == 0 || global_.reportCount == 0) {
            return true;  // occupies no bits
        }
        // Offsets run per report type and report id across the whole descriptor, not per
        // collection. Example: two 8-bit Input fields with report id 1 get bit offsets 0 and 8.
        std::uint32_t& offset = offsets_[{type, global_.reportId}];
        const std::uint64_t end =
            std::uint64_t{offset} + std::uint64_t{global_.reportSize} * global_.reportCount;
        // The end is computed in 64 bits, so offset plus size times count cannot wrap before this
        // check.
        if (end > kMaxReportBits) {
            return false;
        }
        HidReportField field;
        field.type = type;
        field.reportId = global_.reportId;
        field.bitOffset = offset;
        field.reportSize = global_.reportSize;
        field.reportCount = global_.reportCount;
        field.flags = flags;
        if (!fillUsages(field)) {
            return false;
        }
        std::tie(field.logicalMin, field.logicalMax) =
            resolveExtremes(global_.logicalMin, global_.logicalMax);
        std::tie(field.physicalMin, field.physicalMax) =
            resolveExtremes(global_.physicalMin, global_.physicalMax);
        offset = static_cast<std::uint32_t>(end);
        // Only non-constant fields count toward the data-control budget; padding does not.
        if (!field.isConstant()) {
            dataControls_ += field.reportCount;
            if (dataControls_ > kMaxDataControls) {
                return false;
            }
        }
        // Remembered so that finish() can refuse a descriptor that mixes numbered and unnumbered
        // reports.
        if (field.reportId == 0) {
            unnumberedFields_ = true;
        }
        // Fields outside any application collection are dropped here, but their bits were already
        // added to the offset above.
        if (current_) {
            result_.collections[*current_].fields.push_back(std::move(field));
        }
        return true;
    }

    // Checks that hold for the descriptor as a whole, and the report ids of each collection.
    bool finish() {
        if (result_.usesReportIds && unnumberedFields_) {
            return false;  // some reports numbered, some not
        }
        // Each collection lists the report ids of its fields once each, in the order they are
        // first used.
        for (HidTopLevelCollection& collection : result_.collections) {
            for (const HidReportField& field : collection.fields) {
                if (!collection.hasReportId(field.reportId)) {
                    collection.reportIds.push_back(field.reportId);
                }
            }
            // Without report ids every field uses id 0, so this gives the id 0 even to a
            // collection with no fields.
            if (!result_.usesReportIds && collection.reportIds.empty()) {
                collection.reportIds.push_back(0);
            }
            if (!withinItemBudget(collection)) {
                return false;
            }
        }
        return true;
    }

    // The input data items of a collection must fit in a sensible amount of memory.
    static bool withinItemBudget(const HidTopLevelCollection& collection) {
        // Mirrors what buildInputDataItems allocates: each capability range of an input button
        // field gets a usage list of its page's maximum length, and each input value field gets
        // valueItemCount items.
        std::uint64_t listEntries = 0;
        std::uint64_t valueItems = 0;
        std::map<std::uint16_t, std::uint32_t> listLengths;
        for (const HidReportField& field : collection.fields) {
            if (report_usages::isButtonField(field, HidReportType::Input)) {
                // The list length depends only on the collection and the usage page, so it is
                // computed once per page and reused.
                auto [it, added] = listLengths.try_emplace(field.usagePage, 0);
                if (added) {
                    it->second = report_usages::maxUsageListLength(collection, HidReportType::Input,
                                                                   field.usagePage);
                }
                listEntries +=
                    report_usages::capabilityRanges(field).size() * std::uint64_t{it->second};
            } else if (report_usages::isValueField(field, HidReportType::Input)) {
                valueItems += report_usages::valueItemCount(field);
            }
            // Checked after every field, so the 64-bit sums stop as soon as a limit is passed.
            if (listEntries > kMaxUsageListEntries || valueItems > kMaxValueItems) {
                return false;
            }
        }
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    HidReportDescriptor result_;
    GlobalState global_;
    std::vector<GlobalState> stack_;
    LocalState local_;
    std::size_t depth_ = 0;
    std::optional<std::size_t> current_;
    std::map<std::pair<HidReportType, std::uint8_t>, std::uint32_t> offsets_;
    std::uint64_t dataControls_ = 0;
    bool unnumberedFields_ = false;
};

}  // namespace

// Each call uses a fresh Parser, so no state carries over between descriptors.
std::optional<HidReportDescriptor> parseReportDescriptor(std::span<const std::uint8_t> bytes) {
    return Parser(bytes).run();
}

// A linear search through the ids in the order finish() added them.
bool HidTopLevelCollection::hasReportId(std::uint8_t id) const {
    return std::find(reportIds.begin(), reportIds.end(), id) != reportIds.end();
}

}  // namespace quillmar
