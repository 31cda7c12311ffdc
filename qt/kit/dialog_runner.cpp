// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/dialog_runner.h"

#include <algorithm>

#include "qt/kit/skin_sheet.h"

namespace quillmar {

// The entry goes in before exec(), so openCount() and openDialog() see this dialog for as long as
// its nested event loop runs.
int DialogRunner::run(const std::string& dialogClass, QDialog& dialog) {
    // Once shut down, no dialog opens and the caller gets Rejected, the same answer as a cancelled
    // dialog.
    if (shutDown_) {
        return QDialog::Rejected;
    }
    open_.push_back({dialogClass, QPointer<QDialog>(&dialog)});
    const int result = dialog.exec();
    // The entry is looked up by its dialog rather than taken from the back, so the one removed is
    // this dialog's own whatever else the list holds.
    const auto it = std::find_if(open_.begin(), open_.end(),
                                 [&dialog](const Open& entry) { return entry.dialog == &dialog; });
    if (it != open_.end()) {
        open_.erase(it);
    }
    return result;
}

// Only entries of this class whose dialog still exists count; a dialog destroyed while listed has
// a null QPointer and is skipped. Two nested dialogs of one class give 2.
int DialogRunner::openCount(const std::string& dialogClass) const {
    return static_cast<int>(std::count_if(open_.begin(), open_.end(), [&](const Open& entry) {
        return entry.dialogClass == dialogClass && !entry.dialog.isNull();
    }));
}

int DialogRunner::openCount() const {
    return static_cast<int>(std::count_if(
        open_.begin(), open_.end(), [](const Open& entry) { return !entry.dialog.isNull(); }));
}

QDialog* DialogRunner::openDialog(const std::string& dialogClass) const {
    // Walking from the back returns the most recently opened dialog of the class, which is the
    // innermost.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        if (it->dialogClass == dialogClass && !it->dialog.isNull()) {
            return it->dialog.data();
        }
    }
    return nullptr;
}

void DialogRunner::cancelAll() {
    // A copy: rejecting a dialog ends its run, which removes it from the list.
    const std::vector<Open> open = open_;
    // Innermost first, so inner exec() loops end before the outer ones that contain them.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (!it->dialog.isNull()) {
            it->dialog->reject();
        }
    }
}

void DialogRunner::shutDown() {
    shutDown_ = true;
    cancelAll();
}

void DialogRunner::forwardLanguage(int index) {
    // The loop runs over a copy, so a handler that ends or runs a dialog changes open_ without
    // breaking it. A destroyed dialog gives a null pointer, which dynamic_cast passes through as
    // null.
    const std::vector<Open> open = open_;
    for (const Open& entry : open) {
        if (auto* aware = dynamic_cast<LanguageAware*>(entry.dialog.data()); aware != nullptr) {
            aware->onLanguage(index);
        }
    }
}

std::function<SheetSet()> sheetLoader(std::filesystem::path folder, std::vector<std::string> files,
                                      QSize clientSize) {
    return [folder = std::move(folder), files = std::move(files), clientSize] {
        SheetSet sheets;
        // Pictures are decoded once per file name. Files {"a", "b", "a"} give three entries from
        // two decodes, and entries 0 and 2 are the same pixmap.
        std::map<std::string, std::shared_ptr<const QPixmap>> decoded;
        for (const std::string& file : files) {
            auto& sheet = decoded[file];
            if (!sheet) {
                sheet =
                    std::make_shared<const QPixmap>(loadSheetPicture(folder / file, clientSize));
            }
            sheets.push_back(sheet);
        }
        return sheets;
    };
}

const SheetSet& DialogRunner::sheets(const std::string& dialogClass,
                                     const std::function<SheetSet()>& load) {
    // Loads are cached per class, and sheetLoads_ counts only misses. An empty loader stores an
    // empty set, which is cached like any other.
    const auto it = sheets_.find(dialogClass);
    if (it != sheets_.end()) {
        return it->second;
    }
    ++sheetLoads_;
    // The returned reference stays valid, because std::map nodes do not move when later classes
    // are inserted.
    return sheets_.emplace(dialogClass, load ? load() : SheetSet{}).first->second;
}

}  // namespace quillmar
