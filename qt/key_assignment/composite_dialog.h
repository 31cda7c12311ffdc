// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Quillmar_DlgComposite (dialog 134, skin "Skins/Composite.ini"): the one dialog in which the user
// changes what a key does: another key, a modifier or a mouse action (single-key page), a macro
// (macro page, with the macro editor and recorder), a media action or a keyboard function. The
// main window runs it modally for the clicked key; its Apply changes the key's record in the
// active profile's block of the settings image, and the main window's Apply sends it.
//
// The decisions are the core's KeyAssignmentSession (macros/key_assignment_session.h): the dialog
// reads its controls and its own key events, calls the session and shows its state. Key events
// are read by their native scan code (never by the layout's key symbol), so the captured and the
// recorded keys are the keys of the keyboard; nothing is grabbed outside the dialog.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <cstdint>
#include <memory>
#include <optional>

#include "desktop/key_assignment/key_assignment_session.h"
#include "desktop/main_window/key_click.h"
#include "qt/key_assignment/composite_context.h"
#include "qt/key_assignment/composite_deferred_prompter.h"
#include "qt/key_assignment/composite_macro_page.h"
#include "qt/key_assignment/composite_sheets.h"
#include "qt/kit/base_dialog.h"
#include "qt/kit/dialog_runner.h"
#include "qt/kit/png_button.h"
#include "qt/kit/qt_prompter.h"

namespace quillmar {

class Quillmar_DlgComposite : public CBaseDialog, public LanguageAware {
public:
    // Reads the key's record (block = active profile) and the image's macro list under the image
    // lock and the record-delays option. `prompter`: questions and messages (none: message boxes
    // over the dialog).
    Quillmar_DlgComposite(const KeyAssignmentRequest& request, CompositeDialogContext context,
                          QWidget* parent, Prompter* prompter = nullptr);
    ~Quillmar_DlgComposite() override;

    // The skin, the controls, the page of the record, the place beside the clicked button and the
    // texts of the current language. False when the skin pictures are missing.
    bool OnInitDialog() override;

    // WM_MAIN_LANGUAGE: every text and accessible name in that language.
    void onLanguage(int index) override;

    KeyAssignmentSession& session() { return session_; }
    // The on-screen keyboard button 1132 starts this program (empty: none installed).
    const QString& screenKeyboard() const { return screenKeyboard_; }

    // The recording clock from now on (tests give their own; the default is a QElapsedTimer
    // started when the dialog opened).
    void setClock(std::function<std::uint64_t()> clock) { context_.clock = std::move(clock); }

    // OK: Apply, then closing. Cancel (also a removed keyboard and shutdown, through the dialog
    // runner): closing; nothing that was not applied is stored.
    void accept() override;
    void reject() override;

    // Apply 1015: what OK does first. False when nothing was stored (the user was told why).
    bool applyChanges();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CPngButton* addPictureButton(int id, const char* skinKey);
    void buildControls();
    void fillLists();
    void placeBesideButton();
    void showPage();
    void refreshSingleKey();
    void refreshApply();
    void applySurfaces();
    void applyAccessibleNames(int index);
    void onPageButton(AssignmentPage page);
    void onClear();
    void onMode(SingleKeyMode mode);
    void onScreenKeyboard();
    void onHelp();
    void closeSession();
    bool handleKeyEvent(QWidget* receiver, QKeyEvent* event);
    // Arms or disarms the key capture and shows it in the key box.
    void setCaptureArmed(bool armed);
    std::uint64_t nowMs() const;

    CompositeDialogContext context_;
    KeyAssignmentRequest request_;
    QtPrompter ownPrompter_{this};
    Prompter& prompter_;
    DeferredInformPrompter cellPrompter_;
    KeyAssignmentSession session_;
    std::unique_ptr<CompositeMacroPage> macroPage_;
    QElapsedTimer clock_;
    const SheetSet* sheets_ = nullptr;
    QString screenKeyboard_;
    bool refusalShown_ = false;
    bool closed_ = false;
    // Picture buttons whose skin key is missing stay disabled.
    std::vector<CPngButton*> unplaced_;
    int languageIndex_ = 0;
};

// Makes and initialises the dialog for a click of the main window; nothing when its skin can't
// be loaded.
std::unique_ptr<QDialog> makeCompositeDialog(const KeyAssignmentRequest& request,
                                             CompositeDialogContext context, QWidget* parent,
                                             Prompter* prompter = nullptr);

}  // namespace quillmar
