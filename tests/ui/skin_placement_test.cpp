// Skin rectangles, placement of controls and image buttons, sheets and mask regions.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "shell/ui/picture_region.h"
#include "shell/ui/png_button.h"
#include "shell/ui/skin_placement.h"
#include "shell/ui/skin_rect.h"
#include "shell/ui/skin_sheet.h"
#include "tests/ui/ui_test_support.h"

namespace quillmar {
namespace {

using testing::ScratchFolder;
using testing::writeFile;

// One parse case: the text, and the rectangle it must give.
struct RectCase {
    const char* value;
    SkinRect expected;
};

class ParseSkinRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(ParseSkinRect, ReadsFourNumbers) {
    EXPECT_EQ(parseSkinRect(GetParam().value), GetParam().expected) << GetParam().value;
}

// Together these cases show the following. Reading stops at the first field not followed directly
// by a comma. Extra fields and trailing text are ignored. Leading spaces and a plus sign are
// accepted. Numbers beyond int clamp to 2147483647 and -2147483648.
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

// A missing key and a missing file give the same default, 1,1,1,1.
TEST(ReadSkinRect, MissingKeyGivesTheDefaultOneByOneAtOneOne) {
    ScratchFolder folder;
    const auto ini = folder.path() / "Skin.ini";
    writeFile(ini, "[BUTTONINFO]\nCONTROL_OK=10,20,30,40\n");
    EXPECT_EQ(readSkinRect(ini, "BUTTONINFO", "CONTROL_OK"), (SkinRect{10, 20, 30, 40}));
    EXPECT_EQ(readSkinRect(ini, "BUTTONINFO", "CONTROL_CANCEL"), (SkinRect{1, 1, 1, 1}));
    EXPECT_EQ(readSkinRect(folder.path() / "missing.ini", "BUTTONINFO", "CONTROL_OK"),
              (SkinRect{1, 1, 1, 1}));
}

class Placement : public ::testing::Test {
protected:
    // The QWidget members need the QApplication made by the test main. The sheet pixmap's pixels
    // are never set, because only geometry and source rectangles are checked.
    void SetUp() override {
        ini_ = folder_.path() / "Skin.ini";
        writeFile(ini_,
                  "[BUTTONINFO]\nCONTROL_OK=10,20,30,40\nAT_ONE=1,1,50,60\n"
                  "LEFT_ARROW=100,110,14,24\n[BUTTONINFO2]\nUP_ARROW_LEFT1=41,1,14,24\n");
    }
    ScratchFolder folder_;
    std::filesystem::path ini_;
    QWidget parent_;
    QPixmap sheet_{200, 200};
};

TEST_F(Placement, ControlTakesTheRectangle) {
    QWidget control(&parent_);
    placeControl(control, ini_, "BUTTONINFO", "CONTROL_OK");
    EXPECT_EQ(control.geometry(), QRect(10, 20, 30, 40));
}

// Only the position comes from the file: 10,20 from CONTROL_OK, while the size 77×88 stays.
TEST_F(Placement, ControlAtKeepsItsSize) {
    QWidget control(&parent_);
    control.resize(77, 88);
    placeControlAt(control, ini_, "BUTTONINFO", "CONTROL_OK");
    EXPECT_EQ(control.geometry(), QRect(10, 20, 77, 88));
}

// The picture is cut one pixel up and left of the position: 10,20 gives a source at 9,19, with the
// same 30×40 size.
TEST_F(Placement, ImageButtonCutsTheSheetOnePixelUpAndLeft) {
    CPngButton button(&parent_);
    placeImageButton(button, ini_, "BUTTONINFO", "CONTROL_OK", &sheet_, &sheet_, &sheet_, &sheet_,
                     &sheet_);
    EXPECT_EQ(button.geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(button.sheetOffset(), QPoint(10, 20));
    EXPECT_EQ(button.sourceRect(), QRect(9, 19, 30, 40));
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(Placement, MissingKeyGivesADisabledOneByOneButton) {
    CPngButton button(&parent_);
    placeImageButton(button, ini_, "BUTTONINFO", "CONTROL_CANCEL", &sheet_, &sheet_, &sheet_,
                     &sheet_, &sheet_);
    EXPECT_EQ(button.geometry(), QRect(1, 1, 1, 1));
    EXPECT_FALSE(button.isEnabled());
}

// Position 1,1 disables the button even though its key is present, so the default rectangle's
// position is what marks a missing button.
TEST_F(Placement, ButtonPlacedAtOneOneIsDisabledEvenWithItsKey) {
    CPngButton button(&parent_);
    placeImageButton(button, ini_, "BUTTONINFO", "AT_ONE", &sheet_, &sheet_, &sheet_, &sheet_,
                     &sheet_);
    EXPECT_EQ(button.geometry(), QRect(1, 1, 50, 60));
    EXPECT_FALSE(button.isEnabled());
}

// The geometry comes from LEFT_ARROW. The picture comes from UP_ARROW_LEFT1: 41,1 less one pixel
// each way gives the source 40,0, size 14×24.
TEST_F(Placement, ImageButtonFromTakesThePictureOfTheSecondKey) {
    CPngButton button(&parent_);
    placeImageButtonFrom(button, ini_, "BUTTONINFO", "LEFT_ARROW", "BUTTONINFO2", "UP_ARROW_LEFT1",
                         &sheet_);
    EXPECT_EQ(button.geometry(), QRect(100, 110, 14, 24));
    EXPECT_EQ(button.sourceRect(), QRect(40, 0, 14, 24));
    EXPECT_EQ(button.currentSurface(), &sheet_);
}

// A 300×200 client area gives a 400×300 surface. The 50×40 picture sits at the origin: 49,39 is
// its colour, and 60,10 lies outside it and stays transparent.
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

// A failed decode still gives a usable surface, fully transparent, and sets the flag to false.
TEST(LoadSheet, AnUnreadablePictureLeavesABlankSurface) {
    ScratchFolder folder;
    writeFile(folder.path() / "broken.jpg", "not a picture");
    bool decoded = true;
    const auto surface = loadSheet(folder.path() / "broken.jpg", QSize(10, 10), &decoded);
    EXPECT_FALSE(decoded);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->toImage().pixelColor(5, 5).alpha(), 0);
}

// White is the transparent colour by default, so only the black right half 50..99 remains.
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
    picture.fill(QColor(0xFE, 0xFF, 0xFF));  // near white is not white
    EXPECT_TRUE(regionFromPicture(picture).xored(QRegion(0, 0, 30, 20)).isEmpty());
}

// Pixel 0,0 is off by 4 in red. With tolerance 4 it and every other pixel count as transparent,
// giving an empty region; with tolerance 3 it stays.
TEST(PictureRegion, ToleranceWidensTheTransparentColour) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 10, 10));
    picture.setPixelColor(0, 0, QColor(14, 12, 10));
    EXPECT_EQ(regionFromPicture(picture, qRgb(10, 10, 10), 4), QRegion());
    EXPECT_FALSE(regionFromPicture(picture, qRgb(10, 10, 10), 3).isEmpty());
}

// 80 / 2 = 40 single black pixels in each of 100 rows, and no two touch, so QRegion can merge
// none: 4000 rectangles.
TEST(PictureRegion, RegionsLargerThanOneBlockOfRectanglesAreComplete) {
    // A checkerboard of single pixels: 4000 runs, more than two blocks.
    QImage picture(80, 100, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixelColor(x, y, (x + y) % 2 == 0 ? Qt::white : Qt::black);
        }
    }
    const QRegion region = regionFromPicture(picture);
    EXPECT_EQ(region.rectCount(), 4000);
    // A pixel is black, and so in the region, when x + y is odd: 1+0 and 79+98 are odd, 0+0 is
    // even.
    EXPECT_TRUE(region.contains(QPoint(1, 0)));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_TRUE(region.contains(QPoint(79, 98)));
}

}  // namespace
}  // namespace quillmar
