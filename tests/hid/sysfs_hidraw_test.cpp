// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/sysfs_hidraw.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/hid/hidraw_path.h"
#include "device/hid/udev_rule_hint.h"

namespace quillmar {
namespace {

// One row of the hid id table: the text, whether parseHidId must accept it, and, for accepted rows
// only, the vendor and product ids it must yield.
struct HidIdCase {
    const char* text;
    bool valid;
    std::uint16_t vendor;
    std::uint16_t product;
};

TEST(SysfsHidraw, ParsesHidIdInEitherLetterCase) {
    // Accepted rows show that the fields are hexadecimal in either letter case and need no zero
    // padding ("3:c45:7903" gives 0x0C45 and 0x7903). Rejected rows cover a product field wider
    // than 16 bits, too few or too many fields, an empty field, a non-hex digit and a trailing
    // space.
    const HidIdCase cases[] = {
        {"0003:0000320F:0000505B", true, 0x320F, 0x505B},
        {"0003:0000320f:0000505b", true, 0x320F, 0x505B},
        {"0005:00000C45:00007903", true, 0x0C45, 0x7903},
        {"3:c45:7903", true, 0x0C45, 0x7903},
        {"0003:0001320F:0000505B", false, 0, 0},  // more than 16 bits
        {"0003:0000320F", false, 0, 0},
        {"0003:0000320F:", false, 0, 0},
        {"0003::0000505B", false, 0, 0},
        {"0003:0000320G:0000505B", false, 0, 0},
        {"0003:0000320F:0000505B:0001", false, 0, 0},
        {"0003:0000320F:0000505B ", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const HidIdCase& c : cases) {
        const auto ids = parseHidId(c.text);
        EXPECT_EQ(ids.has_value(), c.valid) << c.text;
        // Ids are compared only when the parse and the table both say valid, so a wrong acceptance
        // or rejection is reported once, by the has_value check above.
        if (ids && c.valid) {
            EXPECT_EQ(ids->vendorId, c.vendor) << c.text;
            EXPECT_EQ(ids->productId, c.product) << c.text;
        }
    }
}

TEST(SysfsHidraw, UeventKeepsKeyValueLinesOnly) {
    // The input mixes CRLF and LF line ends. Lines with an empty key or no "=" are dropped, an
    // empty value is kept, and only the first "=" splits a line, so "A=b=c" gives the value "b=c".
    const auto values = parseUevent(
        "MAJOR=240\r\nMINOR=3\nDEVNAME=hidraw3\n=orphan\nno equals sign\nEMPTY=\nA=b=c");
    EXPECT_EQ(values.at("MAJOR"), "240");
    EXPECT_EQ(values.at("MINOR"), "3");
    EXPECT_EQ(values.at("DEVNAME"), "hidraw3");
    EXPECT_EQ(values.at("EMPTY"), "");
    EXPECT_EQ(values.at("A"), "b=c");
    // Five entries survive: MAJOR, MINOR, DEVNAME, EMPTY and A. MAJOR equalling "240" also shows
    // that the trailing "\r" is stripped.
    EXPECT_EQ(values.size(), 5U);
}

TEST(SysfsHidraw, DeviceNodeStaysUnderTheDevRoot) {
    EXPECT_EQ(deviceNodeOf("/dev", "hidraw3"), std::filesystem::path("/dev/hidraw3"));
    EXPECT_EQ(deviceNodeOf("/dev", "usb/hidraw3"), std::filesystem::path("/dev/usb/hidraw3"));
    // Every name that is empty, absolute, steps to a parent anywhere in it, or even starts with
    // "./" gives no node. A plain subdirectory such as "usb/hidraw3" is allowed.
    for (const char* bad : {"", "/etc/passwd", "../etc/passwd", "a/../../b", "./hidraw3"}) {
        EXPECT_FALSE(deviceNodeOf("/dev", bad).has_value()) << bad;
    }
}

TEST(HidrawPath, MakesAndReadsBackNodeAndCollection) {
    // Ids are written as four lowercase hex digits and the collection index as at least two
    // decimal digits: 1 becomes "01", while 123 stays "123".
    const std::string path = makeHidrawPath("/dev/hidraw3", 0x320F, 0x505B, 1);
    EXPECT_EQ(path, "/dev/hidraw3#vid_320f&pid_505b&col_01");
    const auto parts = parseHidrawPath(path);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->deviceNode, "/dev/hidraw3");
    // Only the node and the collection index are read back here; the vendor and product in the
    // text are not checked.
    EXPECT_EQ(parts->collectionIndex, 1U);
    EXPECT_EQ(makeHidrawPath("/dev/hidraw0", 0x0C45, 0x7903, 123),
              "/dev/hidraw0#vid_0c45&pid_7903&col_123");
}

TEST(HidrawPath, RefusesOtherText) {
    // Refused forms: empty text, no "#" suffix, nothing before "#", no col field, and a col that
    // is empty, non-numeric, negative or too large to fit.
    for (const char* bad :
         {"", "/dev/hidraw3", "#vid_320f&pid_505b&col_01", "/dev/hidraw3#vid_320f&pid_505b",
          "/dev/hidraw3#vid_320f&col_", "/dev/hidraw3#vid_320f&col_1x",
          "/dev/hidraw3#vid_320f&col_-1", "/dev/hidraw3#vid_320f&col_99999999999999999999999"}) {
        EXPECT_FALSE(parseHidrawPath(bad).has_value()) << bad;
    }
}

TEST(UdevRuleHint, NamesNodeKeyboardAndCommand) {
    // rfind at position 0 with a result of 0 is a prefix test, so the hint must begin with this
    // exact sentence and also contain the install command.
    const std::string hint = udevRuleHint("/dev/hidraw5", 0x320F, 0x505B);
    EXPECT_EQ(hint.rfind("no permission to open /dev/hidraw5 (keyboard 320f:505b); "
                         "install the udev rule: ",
                         0),
              0U)
        << hint;
    EXPECT_NE(hint.find(kUdevRuleInstallCommand), std::string::npos);
}

}  // namespace
}  // namespace quillmar
