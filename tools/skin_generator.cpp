// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar-skin-generator OUTPUT_FOLDER: writes the default skin into OUTPUT_FOLDER/Skins (skin
// files, whole-window pictures in every look, masks, the lighting panel's pictures, the colour
// template) and the program's icons into OUTPUT_FOLDER/Icons. Run at build time.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "config/skin_colours.h"
#include "tools/skin_art.h"
#include "tools/skin_layout.h"

namespace {

using namespace quillmar::skin;

// Set by save and writeText when a file cannot be written; main turns it into exit status 1 only
// after every file has been attempted, so one failure does not stop the rest from being written.
bool failed = false;

// Paths ending in ".jpg" are written as JPEG at quality 95. Any other path passes a null format,
// so QImage::save picks the format from the suffix (".bmp", ".png") at its default quality of -1.
void save(const QImage& image, const QString& path) {
    const bool jpeg = path.endsWith(QStringLiteral(".jpg"));
    if (!image.save(path, jpeg ? "JPG" : nullptr, jpeg ? 95 : -1)) {
        std::fprintf(stderr, "skin generator: cannot write %s\n", qPrintable(path));
        failed = true;
    }
}

// Binary mode keeps "\n" as a single byte on every platform, and trunc replaces any earlier file.
// Checking the stream after the write catches a failed open as well as a failed write.
void writeText(const QString& path, const std::string& text) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "skin generator: cannot write %s\n", qPrintable(path));
        failed = true;
    }
}

// Formats a rectangle as "x,y,width,height"; for example, QRect(24, 70, 104, 32) becomes
// "24,70,104,32".
std::string rectValue(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.width()) +
           "," + std::to_string(r.height());
}

// The colours of everything drawn without a picture (dialogs, menus, the focus ring): those of
// the pictures above.
std::string skinColoursIni() {
    // A default-constructed SkinColours supplies every value. Each pair is an ini key and its
    // colour, and they are written in this order.
    const quillmar::SkinColours c;
    const std::pair<const char*, quillmar::Rgb> keys[] = {{"Window", c.window},
                                                          {"Field", c.field},
                                                          {"AlternateField", c.alternateField},
                                                          {"Button", c.button},
                                                          {"Border", c.border},
                                                          {"Text", c.text},
                                                          {"MutedText", c.mutedText},
                                                          {"Accent", c.accent},
                                                          {"AccentText", c.accentText},
                                                          {"Link", c.link}};
    // The leading blank line separates this section from the [BUTTONINFO] lines written just
    // before it.
    std::string ini = "\n[" + std::string(quillmar::kSkinColoursSection) + "]\n";
    for (const auto& [key, colour] : keys) {
        ini += std::string(key) + "=" + quillmar::rgbText(colour) + "\n";
    }
    return ini;
}

// [SCREEN] names the background, the mask and any extra entries. [BUTTONINFO] lists only controls
// with inSkin set, so the D keys are left out. [BUTTONINFO2] is written only when the layout has
// picture keys.
std::string skinIni(const WindowLayout& w) {
    std::string ini = "; Default Quillmar skin, written by the skin generator.\n[SCREEN]\n";
    ini += "Main=" + w.background + "\n";
    ini += "Mask=" + w.mask + "\n";
    for (const auto& [key, value] : w.screenExtras) {
        ini += key + "=" + value + "\n";
    }
    ini += "\n[BUTTONINFO]\n";
    for (const Control& c : w.controls) {
        if (c.inSkin) {
            ini += c.key + "=" + rectValue(c.rect) + "\n";
        }
    }
    // Only the file named "Main.ini" gets the colour section. The test is on the file name, so
    // renaming the skin file in mainLayout would silently drop the colours.
    if (w.skinFile == "Main.ini") {
        ini += skinColoursIni();
    }
    if (!w.pictureKeys.empty()) {
        ini += "\n[BUTTONINFO2]\n";
        for (const PictureKey& k : w.pictureKeys) {
            ini += k.key + "=" + rectValue(k.rect) + "\n";
        }
    }
    return ini;
}

// A state sheet: an image button at skin position (x, y) shows the sheet from (x - 1, y - 1),
// so the sheet is the window picture moved one pixel up and left.
QImage sheetOf(const QImage& window) {
    // The copy keeps the window's full size. For example, a button at skin position (160, 475)
    // reads sheet pixel (159, 474), which is window pixel (160, 475).
    return window.copy(1, 1, window.width(), window.height());
}

// Writes the three files every window has: its skin file, its background in the Normal look and
// its mask, all named by the layout.
void writeWindow(const QString& skins, const WindowLayout& w) {
    writeText(skins + "/" + QString::fromStdString(w.skinFile), skinIni(w));
    save(renderWindow(w, Look::Normal), skins + "/" + QString::fromStdString(w.background));
    save(renderMask(w), skins + "/" + QString::fromStdString(w.mask));
}

// Each sheet is a full-window render in one look, so every control's state lands at its own place.
// withDisable adds the fourth, disabled sheet.
void writeSheets(const QString& skins, const WindowLayout& w, const QString& prefix, Page page,
                 bool withDisable) {
    save(sheetOf(renderWindow(w, Look::Normal, page)), skins + "/" + prefix + "_normal.jpg");
    save(sheetOf(renderWindow(w, Look::Over, page)), skins + "/" + prefix + "_over.jpg");
    save(sheetOf(renderWindow(w, Look::Down, page)), skins + "/" + prefix + "_down.jpg");
    if (withDisable) {
        save(sheetOf(renderWindow(w, Look::Disable, page)), skins + "/" + prefix + "_disable.jpg");
    }
}

// Sizes the lighting pictures from the controls they fill, so a moved or resized control keeps a
// matching picture. The fallback is used only when the key is absent from the layout.
QSize sizeOf(const WindowLayout& w, const std::string& key, QSize fallback) {
    const Control* c = findControl(w, key);
    return c != nullptr ? c->rect.size() : fallback;
}

void writeLightingPictures(const QString& skins, const WindowLayout& w) {
    // Off and on pictures of the lighting switch, sized like CONTROL_DengStaPic (56x24 in
    // mainLayout).
    const QSize toggle = sizeOf(w, "CONTROL_DengStaPic", QSize(56, 24));
    save(renderToggle(toggle, false), skins + "/dengup.bmp");
    save(renderToggle(toggle, true), skins + "/dengdown.bmp");
    // All six direction pictures share the size of CONTROL_BLFXLStaPic. Each direction gets an
    // unselected and a selected file under the two names in its entry.
    const QSize arrow = sizeOf(w, "CONTROL_BLFXLStaPic", QSize(40, 30));
    const struct {
        const char* normal;
        const char* selected;
        Arrow arrow;
    } arrows[] = {{"leftup", "leftdown", Arrow::Left},     {"rightup", "rightdown", Arrow::Right},
                  {"upup", "updown", Arrow::Up},           {"downup", "downdown", Arrow::Down},
                  {"kuosan", "kuosandown", Arrow::Spread}, {"julong", "julongdown", Arrow::Gather}};
    for (const auto& a : arrows) {
        save(renderDirection(arrow, a.arrow, false), skins + "/" + a.normal + ".bmp");
        save(renderDirection(arrow, a.arrow, true), skins + "/" + a.selected + ".bmp");
    }
    // The four colour choices are sized like CONTROL_HONGPIC. The selected picture of each adds
    // "ok" to its name.
    const QSize swatch = sizeOf(w, "CONTROL_HONGPIC", QSize(32, 32));
    const struct {
        const char* name;
        QColor colour;
    } choices[] = {{"hong", QColor(0xE5, 0x2B, 0x2B)},
                   {"huang", QColor(0xF5, 0xC5, 0x18)},
                   {"lv", QColor(0x2B, 0xC2, 0x4A)},
                   {"lan", QColor(0x2F, 0x6B, 0xFF)}};
    for (const auto& choice : choices) {
        save(renderSwatchChoice(swatch, choice.colour, false), skins + "/" + choice.name + ".bmp");
        save(renderSwatchChoice(swatch, choice.colour, true), skins + "/" + choice.name + "ok.bmp");
    }
    // Both multicolour pictures take the size of the HX variant of the control. The FY variant has
    // the same 40x30 rect in mainLayout.
    const QSize multi = sizeOf(w, "CONTROL_HXsjsStaPic", QSize(40, 30));
    save(renderMulticolour(multi, false), skins + "/sjsup.bmp");
    save(renderMulticolour(multi, true), skins + "/sjsdown.bmp");
    // Slider channels: brightness 0..24 in 0..24.bmp, speed positions 0..24 in 25..49.bmp.
    const QSize channel = sizeOf(w, "CONTROL_LightSlider", QSize(320, 18));
    // Positions 0..24 of a maximum of 24 give 25 pictures per channel. The file numbers p and 25 +
    // p never overlap: p = 24 writes 24.bmp in orange and 49.bmp in blue.
    for (int p = 0; p <= 24; ++p) {
        save(renderSliderChannel(channel, p, 24, QColor(0xFF, 0x82, 0x00)),
             skins + QStringLiteral("/%1.bmp").arg(p));
        save(renderSliderChannel(channel, p, 24, QColor(0x2F, 0x7B, 0xFF)),
             skins + QStringLiteral("/%1.bmp").arg(25 + p));
    }
    // The two brush kinds, each unselected and selected, share the size of CONTROL_USERgjStaPic1.
    const QSize brush = sizeOf(w, "CONTROL_USERgjStaPic1", QSize(40, 30));
    save(renderBrush(brush, false, false), skins + "/user1up.bmp");
    save(renderBrush(brush, false, true), skins + "/user1down.bmp");
    save(renderBrush(brush, true, false), skins + "/user2up.bmp");
    save(renderBrush(brush, true, true), skins + "/user2down.bmp");
    const QSize busy = sizeOf(w, "CONTROL_JDTStatic", QSize(120, 10));
    // File numbers run from 1 to 10 while the frame index passed runs from 0 to 9; jdt1.bmp is
    // frame 0 of 10.
    for (int f = 1; f <= 10; ++f) {
        save(renderBusyFrame(busy, f - 1, 10), skins + QStringLiteral("/jdt%1.bmp").arg(f));
    }
    const QColor presets[8] = {QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0x82, 0x00),
                               QColor(0xFF, 0xE0, 0x00), QColor(0x00, 0xFF, 0x00),
                               QColor(0x00, 0xE0, 0xFF), QColor(0x00, 0x40, 0xFF),
                               QColor(0xB0, 0x00, 0xFF), QColor(0xFF, 0xFF, 0xFF)};
    // Color1.bmp to Color8.bmp take presets[0] to presets[7], all sized like CONTROL_Color1
    // (26x20).
    const QSize preset = sizeOf(w, "CONTROL_Color1", QSize(26, 20));
    for (int i = 1; i <= 8; ++i) {
        save(renderSwatch(preset, presets[i - 1]), skins + QStringLiteral("/Color%1.bmp").arg(i));
    }
    save(renderRoundMask(sizeOf(w, "CONTROL_Network", QSize(34, 32))), skins + "/logo_mask.bmp");
}

// The template of the user lighting modes: ten modes, each with a colour for every key position.
std::string colourTemplate() {
    // names and bases are matched by index: mode i is called names[i] and is drawn in bases[i].
    const char* names[10] = {"Spectrum", "Ember",  "Ocean", "Forest", "Aurora",
                             "Sunset",   "Arctic", "Neon",  "Gold",   "Mono"};
    const QColor bases[10] = {QColor(0xFF, 0x82, 0x00), QColor(0xFF, 0x50, 0x00),
                              QColor(0x00, 0x80, 0xFF), QColor(0x20, 0xC0, 0x40),
                              QColor(0x40, 0xFF, 0xB0), QColor(0xFF, 0x40, 0x60),
                              QColor(0xA0, 0xE0, 0xFF), QColor(0xFF, 0x00, 0xC8),
                              QColor(0xFF, 0xC0, 0x20), QColor(0xFF, 0xFF, 0xFF)};
    auto rgb = [](const QColor& c) {
        return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
               std::to_string(c.blue());
    };
    // The file opens with mode=0 in [PRESENTMODE] and a [MODENAME] list running from "0=Spectrum"
    // to "9=Mono".
    std::string ini = "[PRESENTMODE]\nmode=0\n\n[MODENAME]\n";
    for (int i = 0; i < 10; ++i) {
        ini += std::to_string(i) + "=" + names[i] + "\n";
    }
    for (int mode = 0; mode < 10; ++mode) {
        ini += "\n[Mode" + std::to_string(mode) + "]\n";
        // 126 positions make six rows of 21 columns. Each line reads "position=r,g,b,linked":
        // linked is 1 for the single-colour modes and 0 for Spectrum.
        for (int position = 0; position < 126; ++position) {
            QColor c = bases[mode];
            int linked = 1;
            if (mode == 0) {
                // Spectrum: the hue runs across the 21 columns of the key matrix.
                c = QColor::fromHsv((position % 21) * 340 / 21, 255, 255);
                linked = 0;
            }
            ini += std::to_string(position) + "=" + rgb(c) + "," + std::to_string(linked) + "\n";
        }
        // Every mode, Spectrum included, ends with tool=0 and with both jcolor and color set to
        // its base colour.
        ini += "tool=0\njcolor=" + rgb(bases[mode]) + "\ncolor=" + rgb(bases[mode]) + "\n";
    }
    return ini;
}

}  // namespace

// Exit status is 2 for a wrong argument count, 1 when a folder or any file cannot be written, and
// 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // The GUI application object is created before any image is rendered, because Qt needs it for
    // fonts and drawing text.
    QGuiApplication app(argc, argv);
    // The folder argument is decoded in the local 8-bit encoding, which is how the platform passes
    // command-line paths.
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString skins = out + "/Skins";
    const QString icons = out + "/Icons";
    // "Package" is where the firmware update dialog looks for update programs first.
    if (!QDir().mkpath(skins) || !QDir().mkpath(icons) || !QDir().mkpath(out + "/Package")) {
        std::fprintf(stderr, "skin generator: cannot create %s\n", qPrintable(out));
        return 1;
    }

    const WindowLayout main = mainLayout();
    writeWindow(skins, main);
    writeSheets(skins, main, QStringLiteral("main"), Page::None, true);
    // Only the main window gets the two mark sheets, in the Mark0 and Mark1 looks.
    save(sheetOf(renderWindow(main, Look::Mark0)), skins + "/main_color0.jpg");
    save(sheetOf(renderWindow(main, Look::Mark1)), skins + "/main_color1.jpg");
    save(renderArrowSheet(main), skins + "/Arrow.jpg");
    writeLightingPictures(skins, main);
    writeText(skins + "/UserDengColor_3.userd", colourTemplate());

    const WindowLayout composite = compositeLayout();
    writeWindow(skins, composite);
    // All five pages share the composite layout and differ only in the page passed to the
    // renderer. Only the two macro pages also get a disabled sheet.
    writeSheets(skins, composite, QStringLiteral("key"), Page::Key, false);
    writeSheets(skins, composite, QStringLiteral("macro"), Page::Macro, true);
    writeSheets(skins, composite, QStringLiteral("media"), Page::Media, false);
    writeSheets(skins, composite, QStringLiteral("function"), Page::Function, false);
    writeSheets(skins, composite, QStringLiteral("macro2"), Page::MacroOnly, true);

    const WindowLayout profile = profileLayout();
    writeWindow(skins, profile);
    // No disabled sheet here: profileLayout marks its icon buttons with downServesAsDisabled.
    writeSheets(skins, profile, QStringLiteral("Profile"), Page::None, false);

    const WindowLayout update = updateLayout();
    writeWindow(skins, update);
    // The update window gets only normal and over sheets, with no down or disabled sheet.
    save(sheetOf(renderWindow(update, Look::Normal)), skins + "/update_normal.jpg");
    save(sheetOf(renderWindow(update, Look::Over)), skins + "/update_over.jpg");

    // The three icon numbers are drawn at 64 px. The connected icon is drawn again at 256 px as
    // quillmar.png.
    for (const int number : {128, 141, 142}) {
        save(renderTrayIcon(number, 64), icons + QStringLiteral("/%1.png").arg(number));
    }
    save(renderTrayIcon(141, 256), icons + "/quillmar.png");
    return failed ? 1 : 0;
}
