// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one way the program runs its modal dialogs (key assignment, macros, profile manager,
// firmware update). The runner keeps the open-counter of every dialog class (the main window
// reads it, e.g. no profile switch while the key-assignment dialog is open), loads each dialog
// class's picture sheets once and keeps them for the run, cancels every open dialog when the
// keyboard goes away or the program ends, and forwards WM_MAIN_LANGUAGE to the open dialogs.
//
// A dialog that shows language texts implements LanguageAware; one that the main window asks
// about unapplied changes implements the interfaces of its own window (see mainwin/).
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillmar {

class LanguageAware {
public:
    virtual ~LanguageAware() = default;
    // The language chosen: every text and accessible name in the language of this index.
    virtual void onLanguage(int index) = 0;
};

// The sheets of one dialog class, in the order its loader gives them.
using SheetSet = std::vector<std::shared_ptr<const QPixmap>>;

// A loader for DialogRunner::sheets(): the pictures of `files` in `folder`, each decoded as the
// screen draws it (loadSheetPicture), a file named twice decoded once and shared. A picture that
// can't be decoded is a null pixmap (its buttons show nothing). Nothing is read until the loader
// runs, which is when the dialog class first opens.
std::function<SheetSet()> sheetLoader(std::filesystem::path folder, std::vector<std::string> files,
                                      QSize clientSize);

class DialogRunner {
public:
    // Runs the dialog modally; it counts as open under `dialogClass` until its run returns.
    // Returns the dialog's result (QDialog::Accepted or Rejected). A dialog cancelled by
    // cancelAll() returns Rejected. Nothing runs (Rejected) once shutDown() was called.
    int run(const std::string& dialogClass, QDialog& dialog);

    int openCount(const std::string& dialogClass) const;
    int openCount() const;
    // The innermost open dialog of a class (nothing when none is open).
    QDialog* openDialog(const std::string& dialogClass) const;

    // Rejects every open dialog, the innermost first (the keyboard went away).
    void cancelAll();
    // cancelAll(), and no dialog runs from now on (shutdown).
    void shutDown();
    // Tells every open dialog that takes it of the language chosen.
    void forwardLanguage(int index);

    // The sheets of a dialog class: loaded by `load` the first time the class asks (when a dialog
    // of it first opens, never at start), the same ones afterwards.
    const SheetSet& sheets(const std::string& dialogClass, const std::function<SheetSet()>& load);
    std::size_t sheetLoads() const { return sheetLoads_; }

private:
    struct Open {
        std::string dialogClass;
        QPointer<QDialog> dialog;
    };
    std::vector<Open> open_;
    std::map<std::string, SheetSet> sheets_;
    std::size_t sheetLoads_ = 0;
    bool shutDown_ = false;
};

}  // namespace quillmar
