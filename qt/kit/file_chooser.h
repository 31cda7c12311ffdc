// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file dialogs of the profile manager and the firmware update dialog: where they start, which
// files they offer and which suffix a typed name gets. The program shows the desktop's file
// dialogs (QtFileChooser); tests give the answers from a script, so no real file dialog opens.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

namespace quillmar {

struct FileRequest {
    std::string caption;
    // The folder the dialog starts in; for a save dialog, the proposed file (folder and name; a
    // path ending with a separator proposes the folder and no name).
    std::filesystem::path start;
    // Qt's form: "Profile files (*.fwc);;All files (*)".
    std::string filter;
    // Added to a name typed without one (save dialogs); empty: none.
    std::string defaultSuffix;

    bool operator==(const FileRequest&) const = default;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An existing file; nothing when cancelled.
    virtual std::optional<std::filesystem::path> openFile(QWidget* parent,
                                                          const FileRequest& request) = 0;
    // A file to write; the dialog asks before an existing file is overwritten. Nothing when
    // cancelled.
    virtual std::optional<std::filesystem::path> saveFile(QWidget* parent,
                                                          const FileRequest& request) = 0;
};

class QtFileChooser final : public FileChooser {
public:
    std::optional<std::filesystem::path> openFile(QWidget* parent,
                                                  const FileRequest& request) override;
    std::optional<std::filesystem::path> saveFile(QWidget* parent,
                                                  const FileRequest& request) override;
};

}  // namespace quillmar
