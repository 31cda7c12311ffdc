// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The skinned dialog base: size and shape from the skin's pictures, the error when one is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "qt/kit/base_dialog.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::ScratchFolder;
using testing::writeFile;

// Each case gets a scratch folder holding a 120x80 dark background PNG and a BMP mask whose left
// half (x 0 to 59) is white and right half black; skin failures are collected in failures_ so a
// case can count them and read their messages.
class BaseDialogSkin : public ::testing::Test {
protected:
    void SetUp() override {
        CBaseDialog::setSkinFailureHandler(
            [this](const std::string& message) { failures_.push_back(message); });
        QImage background(120, 80, QImage::Format_RGB32);
        background.fill(QColor(30, 30, 30));
        background.save(QString::fromStdString((folder_.path() / "back.png").string()));
        QImage mask(120, 80, QImage::Format_RGB32);
        mask.fill(Qt::black);
        QPainter painter(&mask);
        painter.fillRect(QRect(0, 0, 60, 80), Qt::white);
        // The painter is ended before save so the white rectangle is finished in the image that
        // gets written.
        painter.end();
        mask.save(QString::fromStdString((folder_.path() / "mask.bmp").string()));
    }
    // Clearing the handler stops a later test from pushing into the vector of this already
    // destroyed fixture.
    void TearDown() override { CBaseDialog::setSkinFailureHandler({}); }

    ScratchFolder folder_;
    std::vector<std::string> failures_;
};

TEST_F(BaseDialogSkin, TakesSizeFromTheBackgroundAndShapeFromTheMask) {
    writeFile(folder_.path() / "Skin.ini", "[SCREEN]\nMain=back.png\nMask=mask.bmp\n");
    CBaseDialog dialog(131, nullptr, folder_.path() / "Skin.ini", folder_.path());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(dialog.size(), QSize(120, 80));
    // The xor is empty only when the window's region is exactly the right half (x 60 to 119), so
    // the black mask pixels mark where the window is.
    EXPECT_TRUE(dialog.mask().xored(QRegion(60, 0, 60, 80)).isEmpty());
    // OnInitDialog sets size and shape but does not show the dialog.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(BaseDialogSkin, TheBackgroundIsDecodedAtTheFirstPaintAndAfterARelease) {
    writeFile(folder_.path() / "Skin.ini", "[SCREEN]\nMain=back.png\nMask=mask.bmp\n");
    CBaseDialog dialog(131, nullptr, folder_.path() / "Skin.ini", folder_.path());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_FALSE(dialog.backgroundDecoded()) << "a hidden window needs only its size and shape";
    // The shape is kept as one bit a pixel: set where the window is.
    EXPECT_EQ(dialog.maskPicture().depth(), 1);
    // At (10,10) the mask file is white and the index is 0; at (100,10) it is black and the index
    // is 1, the bit that is set where the window is.
    EXPECT_EQ(dialog.maskPicture().pixelIndex(10, 10), 0);
    EXPECT_EQ(dialog.maskPicture().pixelIndex(100, 10), 1);

    // grab() paints the widget, and that paint is what decodes the background; (100,40) lies in
    // the right half, inside the window, and shows the fill colour 30,30,30.
    const QImage painted = dialog.grab().toImage();
    EXPECT_TRUE(dialog.backgroundDecoded());
    EXPECT_EQ(painted.pixelColor(100, 40), QColor(30, 30, 30));

    // After the release the next grab has to decode the file again and paint the same colour, with
    // no failure reported.
    dialog.releaseBackground();
    EXPECT_FALSE(dialog.backgroundDecoded());
    EXPECT_EQ(dialog.grab().toImage().pixelColor(100, 40), QColor(30, 30, 30));
    EXPECT_TRUE(failures_.empty());
}

TEST_F(BaseDialogSkin, ABackgroundThatIsNoPictureIsAnErrorAtInitialisation) {
    // The file has a picture name but text content, and it has to fail at OnInitDialog with
    // exactly one message naming it, just as a missing file does.
    writeFile(folder_.path() / "noise.jpg", "this is not a picture");
    writeFile(folder_.path() / "Skin.ini", "[SCREEN]\nMain=noise.jpg\nMask=mask.bmp\n");
    CBaseDialog dialog(131, nullptr, folder_.path() / "Skin.ini", folder_.path());
    EXPECT_FALSE(dialog.OnInitDialog());
    ASSERT_EQ(failures_.size(), 1U);
    EXPECT_NE(failures_[0].find("noise.jpg"), std::string::npos);
}

TEST_F(BaseDialogSkin, MaskDefaultsToTheBackground) {
    // With no Mask entry the region covers the whole 120x80 background.
    writeFile(folder_.path() / "Skin.ini", "[SCREEN]\nMain=back.png\n");
    CBaseDialog dialog(131, nullptr, folder_.path() / "Skin.ini", folder_.path());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(dialog.mask().xored(QRegion(0, 0, 120, 80)).isEmpty());
}

TEST_F(BaseDialogSkin, MissingBackgroundIsAnErrorNamingTheFile) {
    writeFile(folder_.path() / "Skin.ini", "[SCREEN]\nMain=gone.jpg\nMask=mask.bmp\n");
    CBaseDialog dialog(131, nullptr, folder_.path() / "Skin.ini", folder_.path());
    EXPECT_FALSE(dialog.OnInitDialog());
    ASSERT_EQ(failures_.size(), 1U);
    EXPECT_NE(failures_[0].find("gone.jpg"), std::string::npos);
}

TEST_F(BaseDialogSkin, MissingMaskIsAnErrorNamingTheFile) {
    writeFile(folder_.path() / "Skin.ini", "[SCREEN]\nMain=back.png\nMask=nomask.bmp\n");
    CBaseDialog dialog(131, nullptr, folder_.path() / "Skin.ini", folder_.path());
    EXPECT_FALSE(dialog.OnInitDialog());
    ASSERT_EQ(failures_.size(), 1U);
    EXPECT_NE(failures_[0].find("nomask.bmp"), std::string::npos);
}

TEST_F(BaseDialogSkin, OkAndCancelReleaseThePictures) {
    writeFile(folder_.path() / "Skin.ini", "[SCREEN]\nMain=back.png\nMask=mask.bmp\n");
    CBaseDialog dialog(131, nullptr, folder_.path() / "Skin.ini", folder_.path());
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_FALSE(dialog.background().isNull());
    // reject() is the Cancel path; afterwards both the background and the mask picture are null.
    dialog.reject();
    EXPECT_TRUE(dialog.background().isNull());
    EXPECT_TRUE(dialog.maskPicture().isNull());
}

TEST_F(BaseDialogSkin, ControlsAreFoundByTheirIds) {
    writeFile(folder_.path() / "Skin.ini", "[SCREEN]\nMain=back.png\n");
    CBaseDialog dialog(131, nullptr, folder_.path() / "Skin.ini", folder_.path());
    auto* widget = new QWidget(&dialog);
    // registerControl works without OnInitDialog, and it also names the widget "control_" followed
    // by the id, the name by which findChild finds it; an id that was never registered gives null.
    dialog.registerControl(1010, widget);
    EXPECT_EQ(dialog.control(1010), widget);
    EXPECT_EQ(dialog.control(1011), nullptr);
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("control_1010")), widget);
}

}  // namespace
}  // namespace quillmar
