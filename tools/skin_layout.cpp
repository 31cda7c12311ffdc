// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/skin_layout.h"

#include <cstdio>

#include "desktop/main_window/key_map.h"
#include "keys/key_code.h"

namespace quillmar::skin {
namespace {

// The keyboard: 40 px per key unit, keycaps 4 px smaller than their unit.
constexpr int kUnit = 40;
// Applied on every side of a cap, which is why a cap is 4 px narrower and shorter than its units.
constexpr int kCapInset = 2;
// The main block is 15 units (600 px) wide, so it ends at 714. Navigation starts 20 px later, and
// the pad starts at 734 + 3 × 40 + 20 = 874.
constexpr int kMainBlockX = 114;  // left edge of the main block
constexpr int kNavX = 734;
constexpr int kPadX = 874;
// The first key row starts 60 px below the function row: one 40 px unit plus a 20 px gap.
constexpr int kFunctionRowY = 168;
constexpr int kFirstRowY = 228;

// width and gap are in key units. legend is the main label; sub is the second label (the shifted
// symbol, or the pad key's other function) and is empty when there is none.
struct KeyDef {
    KeyCode code;
    const char* legend;
    const char* sub;
    double width;  // units
    double gap;    // units of space before the key
};

// The index is masked to 12 bits, so %03X gives exactly three upper-case hex digits. "KEY_" plus
// three digits plus the terminating NUL fills the 8-byte buffer exactly.
std::string keyName(KeyCode code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "KEY_%03X",
                  static_cast<unsigned>(keyIndexOf(code)) & 0xFFFu);
    return buffer;
}

// left and top are pixels; width and height are units. The int casts truncate. Tab, for example,
// at x 114 and 1.5 units wide, becomes x 116 and width 60 − 4 = 56.
QRect capRect(double left, double top, double width, double height) {
    return QRect(static_cast<int>(left + kCapInset), static_cast<int>(top + kCapInset),
                 static_cast<int>(width * kUnit) - 2 * kCapInset,
                 static_cast<int>(height * kUnit) - 2 * kCapInset);
}

// u is the running offset in units. Each key's gap is added before the key is placed and its width
// after. For example, in row 0, Esc leaves u = 1, F1's gap makes it 2, so F1's unit starts at 114
// + 80 = 194 and its cap at 196.
void addRow(std::vector<Control>& out, int x0, int y, const std::vector<KeyDef>& keys) {
    double u = 0;
    for (const KeyDef& k : keys) {
        u += k.gap;
        Control c;
        c.key = keyName(k.code);
        c.rect = capRect(x0 + u * kUnit, y, k.width, 1);
        c.kind = Kind::Key;
        c.legend = QString::fromUtf8(k.legend);
        c.subLegend = QString::fromUtf8(k.sub);
        out.push_back(c);
        u += k.width;
    }
}

// Row 0 is the function row at y 168. Rows 1 to 5 start at 228 and step by one unit: 228, 268,
// 308, 348 and 388.
int rowY(int row) {
    return row == 0 ? kFunctionRowY : kFirstRowY + (row - 1) * kUnit;
}

// Appends every key control of the keyboard plate, in the order the rows are listed.
void addKeyboard(std::vector<Control>& out) {
    // Main block.
    addRow(out, kMainBlockX, rowY(0),
           {{0x001, "Esc", "", 1, 0},
            {0x03B, "F1", "", 1, 1},
            {0x03C, "F2", "", 1, 0},
            {0x03D, "F3", "", 1, 0},
            {0x03E, "F4", "", 1, 0},
            {0x03F, "F5", "", 1, 0.5},
            {0x040, "F6", "", 1, 0},
            {0x041, "F7", "", 1, 0},
            {0x042, "F8", "", 1, 0},
            {0x043, "F9", "", 1, 0.5},
            {0x044, "F10", "", 1, 0},
            {0x057, "F11", "", 1, 0},
            {0x058, "F12", "", 1, 0}});
    addRow(out, kMainBlockX, rowY(1),
           {{0x029, "`", "~", 1, 0},
            {0x002, "1", "!", 1, 0},
            {0x003, "2", "@", 1, 0},
            {0x004, "3", "#", 1, 0},
            {0x005, "4", "$", 1, 0},
            {0x006, "5", "%", 1, 0},
            {0x007, "6", "^", 1, 0},
            {0x008, "7", "&", 1, 0},
            {0x009, "8", "*", 1, 0},
            {0x00A, "9", "(", 1, 0},
            {0x00B, "0", ")", 1, 0},
            {0x00C, "-", "_", 1, 0},
            {0x00D, "=", "+", 1, 0},
            {0x00E, "Backspace", "", 2, 0}});
    addRow(out, kMainBlockX, rowY(2),
           {{0x00F, "Tab", "", 1.5, 0},
            {0x010, "Q", "", 1, 0},
            {0x011, "W", "", 1, 0},
            {0x012, "E", "", 1, 0},
            {0x013, "R", "", 1, 0},
            {0x014, "T", "", 1, 0},
            {0x015, "Y", "", 1, 0},
            {0x016, "U", "", 1, 0},
            {0x017, "I", "", 1, 0},
            {0x018, "O", "", 1, 0},
            {0x019, "P", "", 1, 0},
            {0x01A, "[", "{", 1, 0},
            {0x01B, "]", "}", 1, 0},
            {0x02B, "\\", "|", 1.5, 0}});
    addRow(out, kMainBlockX, rowY(3),
           {{0x03A, "Caps Lock", "", 1.75, 0},
            {0x01E, "A", "", 1, 0},
            {0x01F, "S", "", 1, 0},
            {0x020, "D", "", 1, 0},
            {0x021, "F", "", 1, 0},
            {0x022, "G", "", 1, 0},
            {0x023, "H", "", 1, 0},
            {0x024, "J", "", 1, 0},
            {0x025, "K", "", 1, 0},
            {0x026, "L", "", 1, 0},
            {0x027, ";", ":", 1, 0},
            {0x028, "'", "\"", 1, 0},
            {0x01C, "Enter", "", 2.25, 0}});
    addRow(out, kMainBlockX, rowY(4),
           {{0x02A, "Shift", "", 1.25, 0},
            {0x056, "\\", "|", 1, 0},
            {0x02C, "Z", "", 1, 0},
            {0x02D, "X", "", 1, 0},
            {0x02E, "C", "", 1, 0},
            {0x02F, "V", "", 1, 0},
            {0x030, "B", "", 1, 0},
            {0x031, "N", "", 1, 0},
            {0x032, "M", "", 1, 0},
            {0x033, ",", "<", 1, 0},
            {0x034, ".", ">", 1, 0},
            {0x035, "/", "?", 1, 0},
            {0x036, "Shift", "", 2.75, 0}});
    // Bottom row; Fn sits between right Alt and right Win and has a skin key of its own.
    addRow(out, kMainBlockX, rowY(5),
           {{0x01D, "Ctrl", "", 1.25, 0},
            {0x15B, "Win", "", 1.25, 0},
            {0x038, "Alt", "", 1.25, 0},
            {0x039, "", "", 6.25, 0},
            {0x138, "Alt", "", 1, 0}});
    // The bottom row's first four keys fill 3 × 1.25 + 6.25 = 10 units, and right Alt takes unit
    // 10. Fn takes unit 11, and the last three keys take units 12 to 15, which ends the row at the
    // main block's 15-unit width. Fn is named "KEY_FN" rather than by keyName.
    Control fn;
    fn.key = "KEY_FN";
    fn.rect = capRect(kMainBlockX + 11.0 * kUnit, rowY(5), 1, 1);
    fn.kind = Kind::GKey;
    fn.legend = QStringLiteral("Fn");
    out.push_back(fn);
    addRow(out, kMainBlockX + 12 * kUnit, rowY(5),
           {{0x15C, "Win", "", 1, 0}, {0x15D, "Menu", "", 1, 0}, {0x11D, "Ctrl", "", 1, 0}});

    // Navigation cluster.
    addRow(out, kNavX, rowY(0),
           {{0x137, "PrtSc", "", 1, 0}, {0x046, "ScrLk", "", 1, 0}, {0x045, "Pause", "", 1, 0}});
    addRow(out, kNavX, rowY(1),
           {{0x152, "Ins", "", 1, 0}, {0x147, "Home", "", 1, 0}, {0x149, "PgUp", "", 1, 0}});
    addRow(out, kNavX, rowY(2),
           {{0x153, "Del", "", 1, 0}, {0x14F, "End", "", 1, 0}, {0x151, "PgDn", "", 1, 0}});
    // The gap of one unit puts the up arrow over the middle one of the three arrows in row 5.
    addRow(out, kNavX, rowY(4), {{0x148, "\u2191", "", 1, 1}});
    addRow(out, kNavX, rowY(5),
           {{0x14B, "\u2190", "", 1, 0}, {0x150, "\u2193", "", 1, 0}, {0x14D, "\u2192", "", 1, 0}});

    // Number pad; + and Enter are two rows tall, 0 is two units wide.
    addRow(out, kPadX, rowY(1),
           {{0x145, "Num", "", 1, 0},
            {0x135, "/", "", 1, 0},
            {0x037, "*", "", 1, 0},
            {0x04A, "-", "", 1, 0}});
    addRow(out, kPadX, rowY(2),
           {{0x047, "7", "Home", 1, 0}, {0x048, "8", "\u2191", 1, 0}, {0x049, "9", "PgUp", 1, 0}});
    addRow(out, kPadX, rowY(3),
           {{0x04B, "4", "\u2190", 1, 0}, {0x04C, "5", "", 1, 0}, {0x04D, "6", "\u2192", 1, 0}});
    addRow(out, kPadX, rowY(4),
           {{0x04F, "1", "End", 1, 0}, {0x050, "2", "\u2193", 1, 0}, {0x051, "3", "PgDn", 1, 0}});
    addRow(out, kPadX, rowY(5), {{0x052, "0", "Ins", 2, 0}, {0x053, ".", "Del", 1, 0}});
    // Pad rows 2 to 5 hold three keys each, which leaves column 3 free for the two-row-tall +
    // (rows 2 and 3) and Enter (rows 4 and 5). Each is 2 × 40 − 4 = 76 px tall.
    Control plus;
    plus.key = keyName(0x04E);
    plus.rect = capRect(kPadX + 3 * kUnit, rowY(2), 1, 2);
    plus.kind = Kind::Key;
    plus.legend = QStringLiteral("+");
    out.push_back(plus);
    Control enter;
    enter.key = keyName(0x11C);
    enter.rect = capRect(kPadX + 3 * kUnit, rowY(4), 1, 2);
    enter.kind = Kind::Key;
    enter.legend = QStringLiteral("Enter");
    out.push_back(enter);

    // The nine G keys in a column left of the main block.
    for (int n = 1; n <= 9; ++n) {
        Control g;
        g.key = "FUNC_G" + std::to_string(n);
        // G1 is at y 170 and G9 at 170 + 8 × 29 = 402, so the column ends at 428, level with the
        // bottom row's caps.
        g.rect = QRect(44, 170 + (n - 1) * 29, 52, 26);
        g.kind = Kind::GKey;
        g.legend = QStringLiteral("G%1").arg(n);
        out.push_back(g);
    }
    // D1 .. D6 over F1 .. F6: placed by the window, drawn here.
    for (std::size_t i = 0; i < kDKeyRects.size(); ++i) {
        const ResourceRect& r = kDKeyRects[i];
        Control d;
        d.key = "D" + std::to_string(i + 1);
        d.rect = QRect(r.x, r.y, r.w, r.h);
        d.kind = Kind::GKey;
        d.legend = QStringLiteral("D%1").arg(i + 1);
        d.inSkin = false;
        out.push_back(d);
    }
}

// Fields not set here keep Control's defaults. legend defaults to empty and icon to None.
Control make(std::string key, QRect rect, Kind kind, QString legend = {}, Icon icon = Icon::None) {
    Control c;
    c.key = std::move(key);
    c.rect = rect;
    c.kind = kind;
    c.legend = std::move(legend);
    c.icon = icon;
    return c;
}

}  // namespace

// Linear search returning the first control with the key, or nullptr if there is none. The pointer
// points into layout.controls, so it is valid only while that layout and its vector stay
// unchanged.
const Control* findControl(const WindowLayout& layout, const std::string& key) {
    for (const Control& c : layout.controls) {
        if (c.key == key) {
            return &c;
        }
    }
    return nullptr;
}

WindowLayout mainLayout() {
    WindowLayout w;
    w.skinFile = "Main.ini";
    w.background = "main_back.jpg";
    w.mask = "main_mask.bmp";
    w.size = QSize(1084, 660);
    w.title = QStringLiteral("TK7400QX");
    // Each screenExtras entry becomes one more key=value line in [SCREEN], here the Link entry.
    w.screenExtras = {{"Link", std::string(kDefaultLinkTarget)}};
    auto& c = w.controls;

    // Header.
    c.push_back(make("PELMAR_LINK", QRect(24, 14, 190, 36), Kind::Logo));
    c.push_back(make("PELMAR_VER", QRect(222, 30, 160, 14), Kind::Field));
    c.push_back(make("CONTROL_MENU", QRect(922, 16, 34, 28), Kind::WindowIcon, {}, Icon::Menu));
    c.push_back(make("CONTROL_HELP", QRect(958, 16, 34, 28), Kind::WindowIcon, {}, Icon::Help));
    c.push_back(
        make("CONTROL_MINIMIZE", QRect(994, 16, 34, 28), Kind::WindowIcon, {}, Icon::Minimize));
    c.push_back(make("CONTROL_CLOSE", QRect(1030, 16, 34, 28), Kind::WindowIcon, {}, Icon::Close));

    // Profiles and report rate.
    c.push_back(make("FUNC_PROFILE1", QRect(24, 70, 104, 32), Kind::TextButton));
    c.push_back(make("FUNC_PROFILE2", QRect(134, 70, 104, 32), Kind::TextButton));
    c.push_back(make("FUNC_PROFILE3", QRect(244, 70, 104, 32), Kind::TextButton));
    c.push_back(make("FUNC_DEFAULT", QRect(354, 70, 96, 32), Kind::TextButton));
    c.push_back(make("FUNC_PROFILES", QRect(466, 70, 220, 32), Kind::TextButton));
    c.push_back(make("CONTROL_UsbStatic", QRect(690, 70, 104, 32), Kind::Field));
    const char* rates[] = {"125", "250", "500", "1000"};
    const char* rateKeys[] = {"FUNC_REPORT1", "FUNC_REPORT2", "FUNC_REPORT3", "FUNC_REPORT4"};
    // The four rate buttons sit at x 800, 866, 932 and 998. The last ends at 1060, inside the 1084
    // px window.
    for (int i = 0; i < 4; ++i) {
        Control r = make(rateKeys[i], QRect(800 + i * 66, 70, 62, 32), Kind::LabelButton,
                         QString::fromUtf8(rates[i]));
        r.subLegend = QStringLiteral("Hz");
        c.push_back(r);
    }

    // Keyboard plate: the layer strip, the lock lights and the keys.
    c.push_back(make("LEFT_ARROW", QRect(44, 132, 14, 24), Kind::Field));
    c.push_back(make("FLIP_1", QRect(60, 132, 24, 24), Kind::FlipSwitch, {}, Icon::ChevronLeft));
    // Pictures carry no words (they would stay in one language): the layer indicator shows a stack
    // of layers, the lock lights the symbols keyboards print on their lights.
    c.push_back(make("FLIP_0", QRect(88, 132, 60, 24), Kind::FlipIndicator));
    c.push_back(make("FLIP_2", QRect(152, 132, 24, 24), Kind::FlipSwitch, {}, Icon::ChevronRight));
    c.push_back(make("RIGHT_ARROW", QRect(178, 132, 14, 24), Kind::Field));
    // The lock lights are spaced 40 px apart at y 170, above the pad, which starts at x 874 in row
    // 1 (y 228).
    c.push_back(make("LOCK_NUM", QRect(876, 170, 36, 36), Kind::Lock, QStringLiteral("1")));
    c.push_back(make("LOCK_CAPS", QRect(916, 170, 36, 36), Kind::Lock, QStringLiteral("A")));
    c.push_back(make("LOCK_SCROLL", QRect(956, 170, 36, 36), Kind::Lock, QStringLiteral("\u21F3")));
    c.push_back(make("LOCK_AB", QRect(996, 170, 36, 36), Kind::Lock, QStringLiteral("A/B")));
    addKeyboard(c);

    // Lighting panel: switch and effect list; sliders; direction, colours and user modes.
    c.push_back(make("CONTROL_DengStatic", QRect(44, 474, 110, 26), Kind::Field));
    c.push_back(make("CONTROL_DengStaPic", QRect(160, 475, 56, 24), Kind::Field));
    c.push_back(make("CONTROL_Backlight", QRect(224, 474, 112, 26), Kind::Field));
    c.push_back(make("CONTROL_EditHint", QRect(44, 538, 282, 20), Kind::Field));
    // The effect list and CONTROL_Working take the same place.
    c.push_back(make("CONTROL_XGcombox", QRect(44, 510, 262, 26), Kind::Field));
    c.push_back(make("CONTROL_Working", QRect(44, 510, 262, 40), Kind::Field));
    c.push_back(make("COLOR_R", QRect(66, 560, 44, 24), Kind::Field, QStringLiteral("R")));
    c.push_back(make("COLOR_G", QRect(140, 560, 44, 24), Kind::Field, QStringLiteral("G")));
    c.push_back(make("COLOR_B", QRect(214, 560, 44, 24), Kind::Field, QStringLiteral("B")));
    c.push_back(make("CONTROL_RGBStatic", QRect(262, 562, 40, 20), Kind::Hidden));
    c.push_back(make("CONTROL_LightStatic", QRect(346, 474, 140, 22), Kind::Field));
    c.push_back(make("CONTROL_LightSlider", QRect(346, 502, 320, 18), Kind::Field));
    c.push_back(make("CONTROL_SpeedStatic", QRect(346, 530, 140, 22), Kind::Field));
    c.push_back(make("CONTROL_SpeedSlider", QRect(346, 558, 320, 18), Kind::Field));
    // The three suffixed sets ("", "2", "3") share the same three rects, and the left picture also
    // shares its place with the colour-choice pictures at 812.
    for (const char* suffix : {"", "2", "3"}) {
        const std::string s = suffix;
        c.push_back(make("CONTROL_BLFXStatic" + s, QRect(704, 478, 104, 22), Kind::Field));
        c.push_back(make("CONTROL_BLFXLStaPic" + s, QRect(812, 474, 40, 30), Kind::Field));
        c.push_back(make("CONTROL_BLFXRStaPic" + s, QRect(858, 474, 40, 30), Kind::Field));
    }
    c.push_back(make("CONTROL_HONGPIC", QRect(812, 473, 32, 32), Kind::Field));
    c.push_back(make("CONTROL_HUANGPIC", QRect(850, 473, 32, 32), Kind::Field));
    c.push_back(make("CONTROL_LVPIC", QRect(888, 473, 32, 32), Kind::Field));
    c.push_back(make("CONTROL_LANPIC", QRect(926, 473, 32, 32), Kind::Field));
    // The FY and HX sets share the same rects; reaction chooses each key's spelling, including the
    // different letter case of the names.
    for (const char* prefix : {"FY", "HX"}) {
        const std::string p = prefix;
        const bool reaction = p == "FY";
        c.push_back(make(reaction ? "CONTROL_FYYSStatic" : "CONTROL_HXysStatic",
                         QRect(704, 528, 104, 22), Kind::Field));
        c.push_back(make(reaction ? "CONTROL_FYYSButton" : "CONTROL_HXysButton",
                         QRect(812, 524, 60, 30), Kind::Field));
        c.push_back(make(reaction ? "CONTROL_FYSJSStaPic" : "CONTROL_HXsjsStaPic",
                         QRect(886, 524, 40, 30), Kind::Field));
        c.push_back(make(reaction ? "CONTROL_FYSJSStatic" : "CONTROL_HXsjsStatic",
                         QRect(932, 528, 112, 22), Kind::Field));
    }
    // The user-mode controls reuse the two rows at y 478 and 528 taken by the effect-specific
    // groups.
    c.push_back(make("CONTROL_USERysStatic", QRect(704, 478, 104, 22), Kind::Field));
    c.push_back(make("CONTROL_USERysButton", QRect(812, 474, 60, 30), Kind::Field));
    c.push_back(make("CONTROL_USERjsStatic", QRect(882, 478, 88, 22), Kind::Field));
    c.push_back(make("CONTROL_USERjsButton", QRect(974, 474, 60, 30), Kind::Field));
    c.push_back(make("CONTROL_USERgjStatic", QRect(704, 528, 104, 22), Kind::Field));
    c.push_back(make("CONTROL_USERgjStaPic1", QRect(812, 524, 40, 30), Kind::Field));
    c.push_back(make("CONTROL_USERgjStaPic2", QRect(858, 524, 40, 30), Kind::Field));
    c.push_back(make("CONTROL_umCombo", QRect(910, 526, 124, 26), Kind::Field));
    // Placed but never shown.
    const char* hidden[] = {"CONTROL_JTysStatic",   "CONTROL_JTysButton",  "CONTROL_FYCFStatic",
                            "CONTROL_FYdjcfStatic", "CONTROL_FYggcfStatc", "CONTROL_FYdjcfStaPic",
                            "CONTROL_FYggcfStaPic", "CONTROL_TSysStatic",  "CONTROL_TSysButton",
                            "CONTROL_TSsjsStatic",  "CONTROL_TSsjsStaPic", "CONTROL_CDysStatic",
                            "CONTROL_CDysButton",   "CONTROL_CDsjsStatic", "CONTROL_CDsjsStaPic"};
    // Every one of these takes the same 60x20 rect at (704, 566), with kind Hidden.
    for (const char* key : hidden) {
        c.push_back(make(key, QRect(704, 566, 60, 20), Kind::Hidden));
    }
    // The eight preset controls sit at x 704 to 914 in steps of 30. CONTROL_Color1 gives the size
    // of the preset swatch pictures.
    for (int i = 1; i <= 8; ++i) {
        c.push_back(make("CONTROL_Color" + std::to_string(i),
                         QRect(704 + (i - 1) * 30, 566, 26, 20), Kind::Hidden));
    }

    // Footer.
    c.push_back(make("CONTROL_Network", QRect(24, 614, 34, 32), Kind::WebIcon, {}, Icon::Globe));
    c.push_back(
        make("CONTROL_Facebook", QRect(62, 614, 34, 32), Kind::WebIcon, {}, Icon::Facebook));
    c.push_back(make("CONTROL_twitter", QRect(100, 614, 34, 32), Kind::WebIcon, {}, Icon::Twitter));
    c.push_back(make("FUNC_MACRO", QRect(150, 614, 140, 32), Kind::TextButton));
    // FUNC_SWITCH is hidden at 298. The status note overlaps that place from 300 to 612.
    c.push_back(make("FUNC_SWITCH", QRect(298, 614, 150, 32), Kind::Hidden));
    // The line that says what the last Apply, backup, restore or profile switch did.
    c.push_back(make("CONTROL_StatusNote", QRect(300, 614, 312, 32), Kind::Field));
    c.push_back(make("CONTROL_JDTStatic", QRect(620, 625, 120, 10), Kind::Field));
    // Only Apply is marked to turn grey when disabled; OK and Cancel beside it are not.
    Control apply = make("CONTROL2_APPLY", QRect(752, 614, 96, 32), Kind::TextButton);
    apply.greyWhenDisabled = true;
    c.push_back(apply);
    c.push_back(make("CONTROL_OK", QRect(856, 614, 96, 32), Kind::TextButton));
    c.push_back(make("CONTROL_CANCEL", QRect(960, 614, 100, 32), Kind::TextButton));

    // The arrow pictures inside "Arrow.jpg".
    w.pictureKeys = {{"UP_ARROW_LEFT1", QRect(3, 3, 14, 24)},
                     {"DOWN_ARROW_LEFT1", QRect(23, 3, 14, 24)},
                     {"UP_ARROW_RIGHT1", QRect(43, 3, 14, 24)},
                     {"DOWN_ARROW_RIGHT1", QRect(63, 3, 14, 24)}};
    return w;
}

WindowLayout compositeLayout() {
    WindowLayout w;
    w.skinFile = "Composite.ini";
    w.background = "composite_back.jpg";
    w.mask = "composite_mask.bmp";
    // The four tabs start at 20 and step by 132 with a width of 124, so the last one ends at 540,
    // matching the panel's 20 to 540.
    w.size = QSize(560, 440);
    // The dialog draws its title in the current language on "CONTROL_TITLE".
    w.title = QString();
    auto& c = w.controls;
    c.push_back(make("CONTROL_TITLE", QRect(20, 12, 300, 30), Kind::Field));
    c.push_back(make("CONTROL_KEY", QRect(20, 54, 124, 34), Kind::Tab, {}, Icon::Keyboard));
    c.push_back(make("CONTROL_MACRO", QRect(152, 54, 124, 34), Kind::Tab, {}, Icon::Record));
    c.push_back(make("CONTROL_MEDIA", QRect(284, 54, 124, 34), Kind::Tab, {}, Icon::Globe));
    c.push_back(make("CONTROL_FUNCTION", QRect(416, 54, 124, 34), Kind::Tab, {}, Icon::Menu));
    c.push_back(make("CONTROL_MASK", QRect(20, 96, 520, 256), Kind::Panel));
    // All four prompts share one rect at the top of the panel.
    const char* prompts[] = {"MARCO_NAME_SETTING", "TISHI_SINGLE_STATIC", "MEDIA_SETTING_TISHI",
                             "FUNCTION_KEY_SETTING_TISHI"};
    for (const char* key : prompts) {
        c.push_back(make(key, QRect(36, 104, 480, 20), Kind::Field));
    }
    c.push_back(make("FUNC_KEY_INPUT", QRect(36, 134, 300, 44), Kind::Field));
    c.push_back(make("CONTROL_CLEAR", QRect(344, 140, 80, 32), Kind::IconButton, {}, Icon::Eraser));
    c.push_back(make("CONTROL_OSK", QRect(432, 140, 92, 32), Kind::IconButton, {}, Icon::Keyboard));
    c.push_back(make("FUNC_KEY_RADIO_KB", QRect(36, 196, 20, 20), Kind::Field));
    c.push_back(make("FUNC_KEY_RADIO_KB_STATIC", QRect(60, 196, 180, 20), Kind::Field));
    c.push_back(make("FUNC_KEY_RADIO_MOU", QRect(36, 226, 20, 20), Kind::Field));
    c.push_back(make("FUNC_KEY_RADIO_MOU_STATIC", QRect(60, 226, 130, 20), Kind::Field));
    c.push_back(make("FUNC_KEY_COMBO_MOU", QRect(196, 222, 220, 26), Kind::Field));
    // Every assignable key as a list, for the keys the desktop keeps for itself, and the note
    // that says so.
    c.push_back(make("FUNC_KEY_LIST_STATIC", QRect(36, 259, 156, 20), Kind::Field));
    c.push_back(make("FUNC_KEY_LIST", QRect(196, 256, 220, 26), Kind::Field));
    c.push_back(make("TISHI_CAPTURE_NOTE", QRect(36, 290, 384, 56), Kind::Field));
    // The media and function selectors take FUNC_KEY_INPUT's position, and the macro list sits
    // just above it. Controls of different pages share places.
    c.push_back(make("FUNC_MEDIA_SELECT", QRect(36, 134, 300, 28), Kind::Field));
    c.push_back(make("FUNC_FUNCTION_SELECT", QRect(36, 134, 300, 28), Kind::Field));
    c.push_back(make("FUNC_MACRO_LIST", QRect(36, 130, 220, 26), Kind::Field));
    c.push_back(make("FUNC_MACRO_ADD", QRect(264, 128, 30, 30), Kind::IconButton, {}, Icon::Plus));
    c.push_back(
        make("FUNC_MACRO_DELETE", QRect(298, 128, 30, 30), Kind::IconButton, {}, Icon::Minus));
    c.push_back(
        make("FUNC_MACRO_RECORD", QRect(336, 128, 100, 30), Kind::IconButton, {}, Icon::Record));
    c.push_back(make("FUNC_MACRO_LIST2", QRect(36, 164, 380, 176), Kind::Field));
    c.push_back(
        make("FUNC_MACRO_DELETE2", QRect(428, 164, 30, 30), Kind::IconButton, {}, Icon::Trash));
    c.push_back(
        make("FUNC_MACRO_CLEAR", QRect(462, 164, 30, 30), Kind::IconButton, {}, Icon::Clear));
    c.push_back(
        make("FUNC_MACRO_UP_TOP", QRect(428, 198, 30, 30), Kind::IconButton, {}, Icon::Top));
    c.push_back(make("FUNC_MACRO_UP", QRect(462, 198, 30, 30), Kind::IconButton, {}, Icon::Up));
    c.push_back(make("FUNC_MACRO_DOWN", QRect(428, 232, 30, 30), Kind::IconButton, {}, Icon::Down));
    c.push_back(make("FUNC_MACRO_DOWN_BOTTOM", QRect(462, 232, 30, 30), Kind::IconButton, {},
                     Icon::Bottom));
    c.push_back(make("FUNC_MACRO_RECORD_DELAY", QRect(428, 272, 18, 18), Kind::Field));
    c.push_back(make("FUNC_MACRO_RECORD_DELAY2", QRect(450, 272, 84, 18), Kind::Field));
    c.push_back(make("FUNC_MACRO_CYCLES_PROMPT", QRect(428, 296, 100, 16), Kind::Field));
    c.push_back(make("FUNC_MACRO_CYCLES", QRect(428, 314, 60, 24), Kind::Field));
    c.push_back(make("KEY_SETTING", QRect(24, 358, 512, 24), Kind::Field));
    // OK, Cancel and Apply are 104 px apart, and Apply ends at 540, the panel's right edge.
    c.push_back(make("CONTROL_OK", QRect(236, 394, 96, 32), Kind::TextButton));
    c.push_back(make("CONTROL_CANCEL", QRect(340, 394, 96, 32), Kind::TextButton));
    Control apply = make("CONTROL2_APPLY", QRect(444, 394, 96, 32), Kind::TextButton);
    apply.greyWhenDisabled = true;
    c.push_back(apply);
    return w;
}

WindowLayout profileLayout() {
    WindowLayout w;
    w.skinFile = "Profile.ini";
    w.background = "Profile_back.jpg";
    w.mask = "Profile_mask.bmp";
    w.size = QSize(520, 300);
    // The caption is the program's, in the user's language.
    auto& c = w.controls;
    c.push_back(make("CONTROL_TITLE", QRect(24, 14, 472, 30), Kind::Field));
    c.push_back(make("PROGRAM_LIST", QRect(20, 56, 480, 176), Kind::Field));
    c.push_back(make("FUNC_ADD", QRect(20, 250, 76, 32), Kind::IconButton, {}, Icon::Plus));
    c.push_back(make("FUNC_LOAD", QRect(100, 250, 76, 32), Kind::IconButton, {}, Icon::Folder));
    c.push_back(make("FUNC_DELETE", QRect(180, 250, 76, 32), Kind::IconButton, {}, Icon::Trash));
    c.push_back(make("CONTROL_OK", QRect(286, 250, 68, 32), Kind::IconButton, {}, Icon::Check));
    c.push_back(make("CONTROL_CANCEL", QRect(360, 250, 68, 32), Kind::IconButton, {}, Icon::Cross));
    c.push_back(make("CONTROL2_APPLY", QRect(434, 250, 68, 32), Kind::IconButton, {}, Icon::Disk));
    // The loop runs after every control has been added, so it covers all six icon buttons but not
    // the title or the list. A control added after the loop would not get the flag.
    for (Control& control : c) {
        control.downServesAsDisabled = control.kind == Kind::IconButton;
    }
    return w;
}

WindowLayout updateLayout() {
    WindowLayout w;
    w.skinFile = "UpdateDlg.ini";
    w.background = "update_back.jpg";
    w.mask = "update_mask.bmp";
    w.size = QSize(600, 220);
    // The caption and the buttons' texts are the program's, in the user's language; the
    // pictures carry the buttons' icons only.
    auto& c = w.controls;
    c.push_back(make("CONTROL_TITLE", QRect(24, 14, 552, 30), Kind::Field));
    c.push_back(make("CONTROL_UPStatic", QRect(24, 64, 552, 26), Kind::Field));
    // The combo box is placed but hidden. The four buttons below are 132 px wide and 140 px apart,
    // and the last ends at 576, matching the 24 px margin on the left.
    c.push_back(make("CONTROL_UPCombox", QRect(24, 98, 552, 26), Kind::Hidden));
    c.push_back(
        make("CONTROL_OPENButton", QRect(24, 156, 132, 36), Kind::LabelButton, {}, Icon::Folder));
    c.push_back(make("CONTROL_BACKUPButton", QRect(164, 156, 132, 36), Kind::LabelButton, {},
                     Icon::Download));
    c.push_back(
        make("CONTROL_UPButton", QRect(304, 156, 132, 36), Kind::LabelButton, {}, Icon::Upload));
    c.push_back(
        make("CONTROL_CUPButton", QRect(444, 156, 132, 36), Kind::LabelButton, {}, Icon::Cross));
    return w;
}

}  // namespace quillmar::skin
