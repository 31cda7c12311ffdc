// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one look: applied once to the application, it reaches message boxes, menus and Qt's own
// file dialog made anywhere afterwards, in the colours the skin file names; untitled dialogs are
// titled with the program's name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "config/skin_colours.h"
#include "qt/kit/app_look.h"
#include "qt/kit/dialog_titles.h"
#include "tests/config/temp_folder.h"

namespace quillmar {
namespace {

// Puts the application's look back after each case (the cases share one application).
class AppLook : public ::testing::Test {
protected:
    // Saves every piece of application-wide state a case can change; the native-dialog attribute
    // is stored inverted, as "native dialogs allowed".
    void SetUp() override {
        palette_ = QApplication::palette();
        styleSheet_ = qApp->styleSheet();
        styleName_ = QApplication::style()->name();
        nativeDialogs_ = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    }
    // The palette is set last because QApplication::setStyle puts the palette back to the style's
    // defaults, which would overwrite a palette restored before it.
    void TearDown() override {
        qApp->setStyleSheet(styleSheet_);
        QApplication::setStyle(styleName_);
        QApplication::setPalette(palette_);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !nativeDialogs_);
    }

    // The colour a widget paints just inside its top left corner.
    static QColor background(QWidget& widget) {
        // Polishing applies the application's sheet and palette, and adjustSize gives an unshown
        // widget a real size to grab; (3,3) is read instead of (0,0) so the sample lies inside the
        // widget rather than on its outer edge.
        widget.ensurePolished();
        widget.adjustSize();
        return widget.grab().toImage().pixelColor(3, 3);
    }

    QPalette palette_;
    QString styleSheet_;
    QString styleName_;
    bool nativeDialogs_ = true;
};

TEST_F(AppLook, TheSkinFilesColoursReachDialogsAndMenusMadeAnywhereLater) {
    testing::TempFolder folder;
    const auto ini = folder.path() / "Main.ini";
    // readSkinColours has to turn the [COLORS] entry Window=#203040 into the integer 0x203040;
    // this is checked before anything below relies on it.
    std::ofstream(ini) << "[SCREEN]\nMain=main.jpg\n[COLORS]\nWindow=#203040\nText=#F0E0D0\n";
    const SkinColours colours = readSkinColours(ini);
    ASSERT_EQ(colours.window, 0x203040u);

    // A box made before the look is applied must not already have the skin colour, otherwise the
    // later equality would pass without applySkinLook doing anything.
    QMessageBox lightBefore(QMessageBox::Question, QString(), QStringLiteral("Restore?"),
                            QMessageBox::Yes | QMessageBox::No);
    ASSERT_NE(background(lightBefore), QColor(0x20, 0x30, 0x40)) << "the test proves nothing";

    applySkinLook(*qApp, colours, QString());
    const QColor window(0x20, 0x30, 0x40);

    // This box is built after applySkinLook and never given the colours, so it can only get them
    // through the application.
    QMessageBox question(QMessageBox::Question, QString(), QStringLiteral("Restore?"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(background(question), window);
    EXPECT_EQ(question.palette().color(QPalette::WindowText), QColor(0xF0, 0xE0, 0xD0));

    // The menu is never shown; background() still polishes, sizes and grabs it.
    QWidget owner;
    QMenu menu(&owner);
    menu.addAction(QStringLiteral("Open"));
    menu.addAction(QStringLiteral("Exit"));
    EXPECT_EQ(background(menu), window);

    // applySkinLook itself has to set this attribute; only then are the file and colour dialogs
    // below built as Qt widgets that take the application's look.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
        << "the desktop's own file and colour dialogs would not wear the skin";
    QFileDialog files(&owner, QStringLiteral("Backup"));
    EXPECT_EQ(background(files), window);
    QColorDialog colourDialog;
    EXPECT_EQ(background(colourDialog), window);
}

// Only accent and mutedText are set, and the other roles are compared through qColour with the
// struct's own defaults, so the test holds whatever those defaults are.
TEST_F(AppLook, ThePaletteHasTheSkinsRolesInEveryGroup) {
    SkinColours colours;
    colours.accent = 0x11AA22;
    colours.mutedText = 0x445566;
    const QPalette palette = skinPalette(colours);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(palette.color(group, QPalette::Window), qColour(colours.window)) << group;
        EXPECT_EQ(palette.color(group, QPalette::Base), qColour(colours.field)) << group;
        EXPECT_EQ(palette.color(group, QPalette::Button), qColour(colours.button)) << group;
    }
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), qColour(0x11AA22));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), qColour(colours.text));
    // Disabled Text and ButtonText both take mutedText, 0x445566, rather than the ordinary text
    // colour.
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), qColour(0x445566));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), qColour(0x445566));
}

TEST_F(AppLook, TheStyleSheetColoursMenusAndButtonsFromTheSkin) {
    SkinColours colours;
    colours.window = 0x010203;
    colours.accent = 0xA0B0C0;
    const QString sheet = skinStyleSheet(colours);
    // Checked by substring: the colour is written with a leading # and upper-case hex digits, so
    // 0xA0B0C0 appears as #A0B0C0 in the selected-item rule.
    EXPECT_TRUE(sheet.contains(QStringLiteral("QMenu { background: #010203")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("QMenu::item:selected { background: #A0B0C0")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("[keyboardFocus=\"true\"]")));
}

// A plain test, not the AppLook fixture, because it changes no palette or style; nothing here
// removes the title handler again.
TEST(DialogTitles, AnUntitledDialogIsNamedAfterTheProgramATitledOneKeepsItsTitle) {
    installDialogTitles(*qApp, QStringLiteral("Quillmar"));
    QMessageBox untitled(QMessageBox::NoIcon, QString(), QStringLiteral("Backup done."),
                         QMessageBox::Ok);
    // The title is read only after show(), the point at which the handler is expected to have
    // filled it in.
    untitled.show();
    EXPECT_EQ(untitled.windowTitle(), QStringLiteral("Quillmar"));
    QMessageBox titled(QMessageBox::NoIcon, QStringLiteral("About"), QStringLiteral("text"),
                       QMessageBox::Ok);
    titled.show();
    EXPECT_EQ(titled.windowTitle(), QStringLiteral("About"));
    untitled.hide();
    titled.hide();
}

}  // namespace
}  // namespace quillmar
