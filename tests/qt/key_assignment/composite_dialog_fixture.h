// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-assignment dialog opened on its own for a test: a settings image of its own, a scripted
// prompter, a clock the test sets, the clicked button at a fixed place on the screen.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <optional>

#include "config/language.h"
#include "desktop/key_assignment/assignment_placement.h"
#include "desktop/key_assignment/composite_ids.h"
#include "desktop/key_assignment/key_assignment_snapshot.h"
#include "qt/key_assignment/composite_dialog.h"
#include "store/image_format.h"
#include "store/settings_image.h"
#include "tests/desktop/key_assignment/answering_prompter.h"
#include "tests/qt/key_assignment/composite_test_support.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar::composite_test {

using testing::AnsweringPrompter;
using testing::buildDataFolder;

// Key index that most tests open; its record is read back with record(1, kKeyA), and the window
// title test shows it as "A".
inline constexpr int kKeyA = 0x1E;
// Control id passed with kKeyA; isMacroOnlyControl decides from this id whether the request is
// macro-only, and for this one the dialog offers every page.
inline constexpr int kButtonA = 1058;

// Linux input event codes. sendNativeKey carries them as native scan codes, so the dialog names a
// key by its physical place and not by the Qt key the layout reports.
enum Evdev : std::uint32_t {
    kEvEsc = 1,
    kEvTab = 15,
    kEvEnter = 28,
    kEvA = 30,
    kEvF = 33,
    kEvLeftShift = 42,
    kEvB = 48,
    kEvF1 = 59,
    kEvSysRq = 99,
    kEvMute = 113,
};

// Counts the key events that reach a widget past the dialog's own filter.
class KeyEventsSeen : public QObject {
public:
    // The filter lives as long as this object; Qt drops it from the widget when either one is
    // destroyed.
    explicit KeyEventsSeen(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    // Counts auto-repeats as well. Returning false lets every event go on to the widget, so
    // counting never changes what the box does.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            ++count;
        }
        return false;
    }
};

// Each test gets a fresh default settings image and a dialog opened through open(). Commits go
// straight into that image, and edits_ counts the ones that were installed.
class CompositeDialog : public ::testing::Test {
protected:
    // The no-op skin failure handler keeps a missing or bad skin sheet from stopping the test.
    void SetUp() override {
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
        settings_.createDefaultImage(std::nullopt, 0, true);
    }
    // The dialog is destroyed first, while the test's skin handler is still set. The language goes
    // back to English because some tests switch it.
    void TearDown() override {
        dialog_.reset();
        CBaseDialog::setSkinFailureHandler({});
        overrideLanguage(kLanguageEnglish);
    }

    // Every lambda captures this, so the fixture must outlive the dialog; TearDown keeps that
    // order. The button position comes from button_ for any id, help only counts calls in helps_,
    // and the clock returns clock_.
    CompositeDialogContext context() {
        return CompositeDialogContext{
            .snapshot = snapshot(),
            .commit = [this](KeyAssignmentCommit commit) { return install(std::move(commit)); },
            .runner = runner_,
            .skinFile = buildDataFolder() / "Skins" / "Composite.ini",
            .programFolder = buildDataFolder(),
            .buttonOnScreen = [this](int) { return button_; },
            .openHelp = [this] { ++helps_; },
            .clock = [this] { return clock_; },
        };
    }

    // What the main window's controller does for the dialog: the snapshot of the opened key, and
    // the install of a commit under the image lock.
    KeyAssignmentSnapshot snapshot() {
        std::lock_guard lock(settings_.mutex());
        return keyAssignmentSnapshot(settings_.content(), profile_, request_.keyIndex);
    }
    // Returns nullopt and leaves edits_ unchanged when installKeyAssignment refuses the commit. On
    // success it returns a new snapshot of the same key, so the dialog shows what was stored. The
    // records are passed as the part of the image that starts at kRecordsOffset.
    std::optional<KeyAssignmentSnapshot> install(KeyAssignmentCommit commit) {
        std::lock_guard lock(settings_.mutex());
        ImageContent& c = settings_.content();
        if (!installKeyAssignment(std::move(commit), {std::span(c.image).subspan(kRecordsOffset),
                                                      c.macros, c.sideTexts})) {
            return std::nullopt;
        }
        ++edits_;
        return keyAssignmentSnapshot(c, profile_, request_.keyIndex);
    }

    // The old dialog is reset first, so only one exists at a time. request_ must be set before
    // context(), because snapshot() reads request_.keyIndex. processEvents lets showing, layout
    // and focus settle before the test looks.
    Quillmar_DlgComposite& open(int keyIndex, int controlId) {
        dialog_.reset();
        const KeyAssignmentRequest request{keyIndex, 0, controlId, isMacroOnlyControl(controlId)};
        request_ = request;
        auto made = makeCompositeDialog(request, context(), nullptr, &prompter_);
        EXPECT_NE(made, nullptr);
        // The factory hands back its base type; this cast assumes it made the composite dialog.
        dialog_.reset(static_cast<Quillmar_DlgComposite*>(made.release()));
        dialog_->show();
        QApplication::processEvents();
        return *dialog_;
    }

    // A wrong id or type fails the test with the id named, never a crash.
    template <class T>
    T* get(int id) {
        return ::quillmar::testing::findControl<T>(*dialog_, id, "id " + std::to_string(id));
    }
    // A hidden or disabled button fails the test here, instead of the click silently doing
    // nothing.
    void click(int id) {
        auto* button = get<QAbstractButton>(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << id;
        ASSERT_TRUE(button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString keyBox() { return get<QLineEdit>(kIdKeyBox)->text(); }
    // record and setRecord take the image mutex, like the controller's snapshot and install. This
    // keeps reads and writes in step with the dialog's commits.
    KeyFunctionRecord record(std::size_t block, int keyIndex) {
        std::lock_guard lock(settings_.mutex());
        return settings_.content().record(block, static_cast<std::size_t>(keyIndex));
    }
    void setRecord(std::size_t block, int keyIndex, KeyFunctionType type, std::int32_t value) {
        std::lock_guard lock(settings_.mutex());
        KeyFunctionRecord r;
        r.type = type;
        r.value = value;
        settings_.content().setRecord(block, static_cast<std::size_t>(keyIndex), r);
    }

    SettingsImage settings_;
    DialogRunner runner_;
    AnsweringPrompter prompter_;
    int profile_ = 1;
    KeyAssignmentRequest request_;
    int edits_ = 0;
    int helps_ = 0;
    // What the dialog's clock returns. It stays 0 unless a test sets it.
    std::uint64_t clock_ = 0;
    // Reported as the clicked button's rectangle for any id. OpensBesideTheClickedButton replaces
    // it before each opening.
    std::optional<QRect> button_ = QRect(120, 90, 36, 36);
    std::unique_ptr<Quillmar_DlgComposite> dialog_;
};

}  // namespace quillmar::composite_test
