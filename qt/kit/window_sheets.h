// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The state sheets of one window, decoded when a paint first needs them and released when the
// window is hidden. Buttons hold pointers to the sheets, which stay valid for the window's life;
// a released sheet is a null pixmap until the next paint that needs it asks for it again (the
// window is the decoder of its buttons, see CPngButton::setSheetDecoder).
//
// A sheet is kept as the screen draws it: the picture as decoded, in the screen's pixel format,
// cut to the client area plus kSheetMargin, and no larger (a block beyond the picture is blank).
// A file named twice is one sheet: the main window's set B is the same four files as set A.
#pragma once

#include <QPixmap>
#include <QSize>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qt/kit/png_button.h"

namespace quillmar {

class WindowSheets : public SheetDecoder {
public:
    WindowSheets(std::filesystem::path folder, QSize clientSize);

    // The sheet of a picture file of the folder (nothing is decoded yet).
    const QPixmap* sheet(const std::string& fileName);
    // Decodes the sheet now if it holds no pixels.
    void prepare(const QPixmap* sheet) override;
    // Frees the pixels of every sheet (they are decoded again when a paint needs them).
    void release();

    bool loaded(const QPixmap* sheet) const;
    std::size_t loadedCount() const;
    // How many pictures were decoded so far (for tests and measurements).
    std::size_t decodes() const { return decodes_; }

private:
    struct Slot {
        std::string fileName;
        QPixmap pixels;
        bool tried = false;  // a picture that can't be decoded stays blank until release()
    };
    Slot* find(const QPixmap* sheet);

    std::filesystem::path folder_;
    QSize clientSize_;
    std::vector<std::unique_ptr<Slot>> slots_;  // the slots never move
    std::size_t decodes_ = 0;
};

}  // namespace quillmar
