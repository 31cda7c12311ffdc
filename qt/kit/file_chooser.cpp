// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/file_chooser.h"

#include <QFileDialog>

namespace quillmar {
namespace {

QString qPath(const std::filesystem::path& path) {
    // The path is converted with string(), and QString::fromStdString reads those bytes as UTF-8.
    return QString::fromStdString(path.string());
}

std::optional<std::filesystem::path> run(QFileDialog& dialog) {
    // Cancel and an empty selection both give nothing. Only the first selected file is used, since
    // both dialogs here pick one file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString file = dialog.selectedFiles().constFirst();
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(file.toStdString());
}

}  // namespace

std::optional<std::filesystem::path> QtFileChooser::openFile(QWidget* parent,
                                                             const FileRequest& request) {
    // An open dialog starts at request.start exactly as given.
    QFileDialog dialog(parent, QString::fromStdString(request.caption), qPath(request.start),
                       QString::fromStdString(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<std::filesystem::path> QtFileChooser::saveFile(QWidget* parent,
                                                             const FileRequest& request) {
    QFileDialog dialog(parent, QString::fromStdString(request.caption),
                       qPath(request.start.parent_path()), QString::fromStdString(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is set only when given, so an empty defaultSuffix leaves typed names as they are.
    if (!request.defaultSuffix.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    }
    if (request.start.has_filename()) {
        dialog.selectFile(qPath(request.start.filename()));
    }
    return run(dialog);
}

}  // namespace quillmar
