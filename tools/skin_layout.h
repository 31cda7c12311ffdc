// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one layout description of the default skin: every control of every skinned window, with
// its skin key, its rectangle and what it looks like. The skin files and every picture are
// derived from it, so positions in the INI files and in the pictures always agree.
#pragma once

#include <QRect>
#include <QString>
#include <string>
#include <vector>

namespace quillmar::skin {

enum class Kind {
    Key,          // a keycap; legend and sub-legend drawn in the pictures
    GKey,         // a macro key
    WindowIcon,   // minimise, close, help, menu
    TextButton,   // a pill whose text the program draws
    LabelButton,  // a pill with its label drawn in the pictures
    Lock,         // a lock indicator light with its label
    FlipSwitch,   // the layer switches (chevrons)
    FlipIndicator,
    Logo,        // the maker link
    WebIcon,     // web site and social links
    Panel,       // the page panel of the key-assignment dialog
    Tab,         // a page button of the key-assignment dialog
    IconButton,  // a small square button with an icon drawn in the pictures
    Field,   // a place for a text field, list or label: nothing drawn, the program's widget sits
             // here
    Hidden,  // placed but never shown
};

enum class Icon {
    None,
    Minimize,
    Close,
    Help,
    Menu,
    Globe,
    Facebook,
    Twitter,
    ChevronLeft,
    ChevronRight,
    Plus,
    Minus,
    Trash,
    Clear,
    Top,
    Up,
    Down,
    Bottom,
    Record,
    Keyboard,
    Folder,
    Check,
    Cross,
    Disk,
    Upload,
    Download,
    Eraser,
};

struct Control {
    std::string key;  // skin key in section "BUTTONINFO"
    QRect rect;
    Kind kind = Kind::Field;
    QString legend;     // main legend (keys) or label
    QString subLegend;  // second line of a key
    Icon icon = Icon::None;
    bool inSkin = true;             // false: drawn only (the D keys, placed by the window itself)
    bool greyWhenDisabled = false;  // the "disable" sheet shows it greyed, not lit
    // The dialog shows its pressed picture for the disabled state too (the profile manager): the
    // "down" sheet draws it sunken and dim, which reads as either.
    bool downServesAsDisabled = false;
};

// A second rectangle (section "BUTTONINFO2").
struct PictureKey {
    std::string key;
    QRect rect;
};

struct WindowLayout {
    std::string skinFile;    // "Main.ini"
    std::string background;  // SCREEN/Main
    std::string mask;        // SCREEN/Mask
    QSize size;
    QString title;
    int radius = 16;
    std::vector<Control> controls;
    std::vector<PictureKey> pictureKeys;
    std::vector<std::pair<std::string, std::string>> screenExtras;  // more SCREEN values
};

WindowLayout mainLayout();
WindowLayout compositeLayout();
WindowLayout profileLayout();
WindowLayout updateLayout();

const Control* findControl(const WindowLayout& layout, const std::string& key);

}  // namespace quillmar::skin
