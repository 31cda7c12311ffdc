// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Skin rectangles, placement of controls and image buttons, sheets and mask regions.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>

#include "qt/kit/dialog_runner.h"
#include "qt/kit/picture_region.h"
#include "qt/kit/png_button.h"
#include "qt/kit/skin_placement.h"
#include "qt/kit/skin_rect.h"
#include "qt/kit/skin_sheet.h"
#include "qt/kit/window_sheets.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::ScratchFolder;
using testing::writeFile;

// One parser case: the text handed to parseSkinRect and the rectangle it must produce.
struct RectCase {
    const char* value;
    SkinRect expected;
};

// Each RectCase in the instantiation below runs ReadsFourNumbers once.
class ParseSkinRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(ParseSkinRect, ReadsFourNumbers) {
    // The input text is streamed into the failure message so a failing case names itself.
    EXPECT_EQ(parseSkinRect(GetParam().value), GetParam().expected) << GetParam().value;
}

// Fields after the fourth number, and trailing text, are ignored. Spaces and a sign before a
// number are accepted. Reading stops where a comma does not directly follow a number, and every
// field not reached stays 0. An empty or non-numeric start gives all zeros. Numbers out of int
// range are clamped: 99999999999 becomes 2147483647 and -99999999999 becomes -2147483648.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseSkinRect,
    ::testing::Values(RectCase{"10,20,30,40", {10, 20, 30, 40}},
                      RectCase{"1,1,1,1,x", {1, 1, 1, 1}},
                      RectCase{"10,20,30,40,50 trailing", {10, 20, 30, 40}},
                      RectCase{" 7, 8, 9, 10", {7, 8, 9, 10}}, RectCase{"-5,+6,7,8", {-5, 6, 7, 8}},
                      RectCase{"5,6", {5, 6, 0, 0}},       // missing numbers read as 0
                      RectCase{"5 ,6,7,8", {5, 0, 0, 0}},  // a comma must follow directly
                      RectCase{"", {0, 0, 0, 0}}, RectCase{"x,1,2,3", {0, 0, 0, 0}},
                      RectCase{"99999999999,-99999999999,1,1",
                               {2147483647, -2147483647 - 1, 1, 1}}));

// The fallback is {1, 1, 1, 1}, not zeros. It applies both to a key absent from an existing file
// and to a file that does not exist. Image button placement below treats that 1,1 position as
// disabled.
TEST(ReadSkinRect, MissingKeyGivesTheDefaultOneByOneAtOneOne) {
    ScratchFolder folder;
    const auto ini = folder.path() / "Skin.ini";
    writeFile(ini, "[BUTTONINFO]\nCONTROL_OK=10,20,30,40\n");
    EXPECT_EQ(readSkinRect(ini, "BUTTONINFO", "CONTROL_OK"), (SkinRect{10, 20, 30, 40}));
    EXPECT_EQ(readSkinRect(ini, "BUTTONINFO", "CONTROL_CANCEL"), (SkinRect{1, 1, 1, 1}));
    EXPECT_EQ(readSkinRect(folder.path() / "missing.ini", "BUTTONINFO", "CONTROL_OK"),
              (SkinRect{1, 1, 1, 1}));
}

// The read counter is compared before and after the lookups. 150 present keys, one absent key and
// two text lookups in another section must add up to exactly one read of the file, so sections and
// both readers share what was read.
TEST(ReadSkinRect, TheSkinFileIsReadOnceForAllItsControls) {
    ScratchFolder folder;
    const auto ini = folder.path() / "Skin.ini";
    std::string text = "[SCREEN]\nMain=back.jpg\n[BUTTONINFO]\n";
    for (int i = 0; i < 150; ++i) {
        // KEY_i gets x = i, so each lookup can be checked against its own index.
        text += "KEY_" + std::to_string(i) + "=" + std::to_string(i) + ",2,3,4\n";
    }
    writeFile(ini, text);
    const std::size_t before = skinFileReads();
    for (int i = 0; i < 150; ++i) {
        // ASSERT stops at the first wrong lookup instead of reporting up to 150 failures.
        ASSERT_EQ(readSkinRect(ini, kButtonInfoSection, "KEY_" + std::to_string(i)).x, i);
    }
    // KEY_150 was never written, so it takes the default rectangle.
    EXPECT_EQ(readSkinRect(ini, kButtonInfoSection, "KEY_150"), (SkinRect{1, 1, 1, 1}));
    EXPECT_EQ(readSkinText(ini, kScreenSection, "Main"), "back.jpg");
    // With the key absent, readSkinText returns its fourth argument.
    EXPECT_EQ(readSkinText(ini, kScreenSection, "Link", "fallback"), "fallback");
    // Taken as a difference from the earlier count, so reads made before this test do not count.
    EXPECT_EQ(skinFileReads() - before, 1u);
}

// Fixture: three keys in BUTTONINFO, one in BUTTONINFO2, a parent for the placed widgets and one
// 200x200 pixmap passed as every sheet.
class Placement : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = folder_.path() / "Skin.ini";
        writeFile(ini_,
                  "[BUTTONINFO]\nCONTROL_OK=10,20,30,40\nAT_ONE=1,1,50,60\n"
                  "LEFT_ARROW=100,110,14,24\n[BUTTONINFO2]\nUP_ARROW_LEFT1=41,1,14,24\n");
    }
    ScratchFolder folder_;
    std::filesystem::path ini_;
    QWidget parent_;
    // Never painted: these tests check only which pixmap a button holds and the rectangles it cuts
    // from it.
    QPixmap sheet_{200, 200};
};

TEST_F(Placement, ControlTakesTheRectangle) {
    QWidget control(&parent_);
    // placeControl takes both position and size from the rectangle.
    placeControl(control, ini_, "BUTTONINFO", "CONTROL_OK");
    EXPECT_EQ(control.geometry(), QRect(10, 20, 30, 40));
}

TEST_F(Placement, ControlAtKeepsItsSize) {
    QWidget control(&parent_);
    control.resize(77, 88);
    // placeControlAt moves the control to 10,20 but keeps the 77x88 size it already had.
    placeControlAt(control, ini_, "BUTTONINFO", "CONTROL_OK");
    EXPECT_EQ(control.geometry(), QRect(10, 20, 77, 88));
}

// The button goes to the rectangle as written, and sheetOffset keeps the unadjusted 10,20. The
// picture is cut one pixel up and left: rectangle 10,20 gives source 9,19, with the same 30x40
// size.
TEST_F(Placement, ImageButtonCutsTheSheetOnePixelUpAndLeft) {
    CPngButton button(&parent_);
    placeImageButton(button, ini_, "BUTTONINFO", "CONTROL_OK", &sheet_, &sheet_, &sheet_, &sheet_,
                     &sheet_);
    EXPECT_EQ(button.geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(button.sheetOffset(), QPoint(10, 20));
    EXPECT_EQ(button.sourceRect(), QRect(9, 19, 30, 40));
    EXPECT_TRUE(button.isEnabled());
}

// A missing key falls back to 1,1,1,1, and the button is disabled.
TEST_F(Placement, MissingKeyGivesADisabledOneByOneButton) {
    CPngButton button(&parent_);
    placeImageButton(button, ini_, "BUTTONINFO", "CONTROL_CANCEL", &sheet_, &sheet_, &sheet_,
                     &sheet_, &sheet_);
    EXPECT_EQ(button.geometry(), QRect(1, 1, 1, 1));
    EXPECT_FALSE(button.isEnabled());
}

// Disabling follows from the 1,1 position alone: AT_ONE exists and has size 50x60, yet the button
// is still disabled.
TEST_F(Placement, ButtonPlacedAtOneOneIsDisabledEvenWithItsKey) {
    CPngButton button(&parent_);
    placeImageButton(button, ini_, "BUTTONINFO", "AT_ONE", &sheet_, &sheet_, &sheet_, &sheet_,
                     &sheet_);
    EXPECT_EQ(button.geometry(), QRect(1, 1, 50, 60));
    EXPECT_FALSE(button.isEnabled());
}

// Geometry comes from the first key, LEFT_ARROW. The picture comes from the second key, with the
// same one-pixel shift: UP_ARROW_LEFT1 at 41,1 becomes source 40,0. The single sheet passed
// becomes the current surface.
TEST_F(Placement, ImageButtonFromTakesThePictureOfTheSecondKey) {
    CPngButton button(&parent_);
    placeImageButtonFrom(button, ini_, "BUTTONINFO", "LEFT_ARROW", "BUTTONINFO2", "UP_ARROW_LEFT1",
                         &sheet_);
    EXPECT_EQ(button.geometry(), QRect(100, 110, 14, 24));
    EXPECT_EQ(button.sourceRect(), QRect(40, 0, 14, 24));
    EXPECT_EQ(button.currentSurface(), &sheet_);
}

// A 50x40 picture loaded for a 300x200 client area gives a 400x300 surface, 100 pixels larger each
// way. The picture sits at the top left, where its last pixel 49,39 keeps its colour. The rest is
// transparent, as 60,10 shows.
TEST(LoadSheet, DrawsThePictureIntoASurfaceLargerThanTheClientArea) {
    ScratchFolder folder;
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    const auto file = folder.path() / "sheet.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    bool decoded = false;
    const auto surface = loadSheet(file, QSize(300, 200), &decoded);
    EXPECT_TRUE(decoded);
    EXPECT_EQ(surface->size(), QSize(400, 300));
    const QImage image = surface->toImage();
    EXPECT_EQ(image.pixelColor(49, 39), QColor(10, 200, 30));
    EXPECT_EQ(image.pixelColor(60, 10).alpha(), 0);
}

// The flag starts true, so reading false proves loadSheet wrote it. The surface is still non-null
// and transparent.
TEST(LoadSheet, AnUnreadablePictureLeavesABlankSurface) {
    ScratchFolder folder;
    writeFile(folder.path() / "broken.jpg", "not a picture");
    bool decoded = true;
    const auto surface = loadSheet(folder.path() / "broken.jpg", QSize(10, 10), &decoded);
    EXPECT_FALSE(decoded);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->toImage().pixelColor(5, 5).alpha(), 0);
}

TEST(LoadSheetPicture, KeepsThePictureAsDecodedCutToTheClientAreaAndItsMargin) {
    ScratchFolder folder;
    QImage small(50, 40, QImage::Format_RGB32);
    small.fill(QColor(10, 200, 30));
    ASSERT_TRUE(small.save(QString::fromStdString((folder.path() / "small.png").string())));
    QImage large(500, 400, QImage::Format_RGB32);
    large.fill(QColor(200, 10, 30));
    ASSERT_TRUE(large.save(QString::fromStdString((folder.path() / "large.png").string())));

    // No blank margin is stored: a button cut beyond the picture draws nothing there.
    const QPixmap compact = loadSheetPicture(folder.path() / "small.png", QSize(300, 200));
    // A picture smaller than the client area plus margin keeps its decoded 50x40 size and is not
    // padded.
    EXPECT_EQ(compact.size(), QSize(50, 40));
    EXPECT_EQ(compact.toImage().pixelColor(49, 39), QColor(10, 200, 30));
    QPixmap target(20, 20);
    target.fill(Qt::transparent);
    {
        QPainter painter(&target);
        // The 20x20 source at 40,30 reaches past the 50x40 picture.
        painter.drawPixmap(QPoint(0, 0), compact, QRect(40, 30, 20, 20));
    }
    // Target 5,5 is source 45,35, inside the picture. Target 15,15 is source 55,45, outside it, so
    // nothing is drawn there.
    EXPECT_EQ(target.toImage().pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_EQ(target.toImage().pixelColor(15, 15).alpha(), 0);

    // Parts beyond the client area and its margin are dropped.
    EXPECT_EQ(loadSheetPicture(folder.path() / "large.png", QSize(300, 200)).size(),
              QSize(400, 300));
    // Unlike loadSheet, a missing file gives a null pixmap rather than a blank surface.
    EXPECT_TRUE(loadSheetPicture(folder.path() / "missing.jpg", QSize(300, 200)).isNull());
}

// Fixture: two 60x40 solid pictures in distinct colours, and one file that cannot be decoded.
class SheetsOfAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, colour] :
             {std::pair{"normal.png", QColor(1, 2, 3)}, std::pair{"over.png", QColor(4, 5, 6)}}) {
            QImage picture(60, 40, QImage::Format_RGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(QString::fromStdString((folder_.path() / name).string())));
        }
        writeFile(folder_.path() / "broken.jpg", "not a picture");
    }
    ScratchFolder folder_;
    QWidget parent_;
};

TEST_F(SheetsOfAWindow, APaintDecodesOnlyTheSheetItShowsAndOnlyOnce) {
    WindowSheets sheets(folder_.path(), QSize(60, 40));
    // sheet() returns a stable pointer per file name and decodes nothing; decodes() stays 0 until
    // a paint.
    const QPixmap* normal = sheets.sheet("normal.png");
    const QPixmap* over = sheets.sheet("over.png");
    EXPECT_EQ(sheets.sheet("normal.png"), normal) << "the same file is one sheet";
    EXPECT_EQ(sheets.decodes(), 0u);

    CPngButton button(&parent_);
    button.setGeometry(11, 11, 10, 10);
    // Only normal is shown here, so only normal is decoded and over stays unloaded.
    button.setSheets(11, 11, normal, over, over, normal, normal, false);
    button.setSheetDecoder(&sheets);
    EXPECT_EQ(button.renderImage().pixelColor(5, 5), QColor(1, 2, 3));
    EXPECT_TRUE(sheets.loaded(normal));
    EXPECT_FALSE(sheets.loaded(over));
    // A second render reuses the decoded picture, so the decode count stays at 1.
    button.renderImage();
    EXPECT_EQ(sheets.decodes(), 1u);

    // Released (the window was hidden): the next paint decodes it again.
    sheets.release();
    EXPECT_EQ(sheets.loadedCount(), 0u);
    EXPECT_EQ(button.renderImage().pixelColor(5, 5), QColor(1, 2, 3));
    EXPECT_EQ(sheets.decodes(), 2u);
}

TEST_F(SheetsOfAWindow, APictureThatCantBeDecodedStaysBlankAndIsTriedOnce) {
    WindowSheets sheets(folder_.path(), QSize(60, 40));
    const QPixmap* broken = sheets.sheet("broken.jpg");
    CPngButton button(&parent_);
    button.setGeometry(1, 1, 10, 10);
    button.setSheets(1, 1, broken, broken, broken, broken, broken, false);
    button.setSheetDecoder(&sheets);
    button.renderImage();
    button.renderImage();
    // A failed decode is counted once and not retried on later paints, and the sheet never counts
    // as loaded.
    EXPECT_EQ(sheets.decodes(), 1u);
    EXPECT_FALSE(sheets.loaded(broken));
}

TEST_F(SheetsOfAWindow, ADialogClassLoadsItsSheetsWhenItFirstAsks) {
    // sheetLoader returns a function. DialogRunner calls it only on the first sheets() call for a
    // dialog name and keeps the SheetSet, so the second call returns the same object and the load
    // count stays 1.
    const auto load =
        sheetLoader(folder_.path(), {"normal.png", "over.png", "normal.png"}, QSize(60, 40));
    DialogRunner runner;
    EXPECT_EQ(runner.sheetLoads(), 0u);
    const SheetSet& sheets = runner.sheets("Profile", load);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0], sheets[2]) << "a file named twice is one picture";
    EXPECT_EQ(sheets[1]->toImage().pixelColor(0, 0), QColor(4, 5, 6));
    EXPECT_EQ(&runner.sheets("Profile", load), &sheets);
    EXPECT_EQ(runner.sheetLoads(), 1u);
}

// White is the default transparent colour. The white left half is cut out, and the region is
// exactly the black right half: its xor with that half is empty.
TEST(PictureRegion, HalfWhiteMaskKeepsOnlyTheOtherHalf) {
    QImage mask(100, 40, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter painter(&mask);
    painter.fillRect(QRect(0, 0, 50, 40), Qt::white);
    painter.end();
    const QRegion region = regionFromPicture(mask);
    EXPECT_TRUE(region.xored(QRegion(50, 0, 50, 40)).isEmpty());
    EXPECT_EQ(region.boundingRect(), QRect(50, 0, 50, 40));
}

TEST(PictureRegion, PictureWithoutTransparentPixelsGivesItsRectangle) {
    QImage picture(30, 20, QImage::Format_RGB32);
    // Only exact white is transparent by default, so every pixel stays.
    picture.fill(QColor(0xFE, 0xFF, 0xFF));  // near white is not white
    EXPECT_TRUE(regionFromPicture(picture).xored(QRegion(0, 0, 30, 20)).isEmpty());
}

// Each channel is compared against the tolerance on its own; a summed difference would be 6 here.
// The pixel 14,12,10 is at most 4 from 10,10,10 in any channel. With tolerance 4 it goes
// transparent with the rest, and the region is empty. With tolerance 3 it stays.
TEST(PictureRegion, ToleranceWidensTheTransparentColour) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 10, 10));
    picture.setPixelColor(0, 0, QColor(14, 12, 10));
    EXPECT_EQ(regionFromPicture(picture, qRgb(10, 10, 10), 4), QRegion());
    EXPECT_FALSE(regionFromPicture(picture, qRgb(10, 10, 10), 3).isEmpty());
}

TEST(PictureRegion, RegionsLargerThanOneBlockOfRectanglesAreComplete) {
    // A checkerboard of single pixels: 4000 runs, more than two blocks.
    QImage picture(80, 100, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Pixel 0,0 has x+y even and is white. Each row then holds 40 isolated black pixels,
            // and no two of them stack vertically, so 100 rows give 4000 separate rectangles.
            picture.setPixelColor(x, y, (x + y) % 2 == 0 ? Qt::white : Qt::black);
        }
    }
    const QRegion region = regionFromPicture(picture);
    EXPECT_EQ(region.rectCount(), 4000);
    EXPECT_TRUE(region.contains(QPoint(1, 0)));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    // 79+98 is odd, so that pixel is black and must be present: the last rows survive too.
    EXPECT_TRUE(region.contains(QPoint(79, 98)));
}

}  // namespace
}  // namespace quillmar
