// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CAboutDlg: the About box (dialog 100), shown modeless, at most one at a time. Its texts come
// from the language: caption "LANG_ABOUT_TITLE", 1206 "GUANYU_JIESHAO", 1205 "GUANYU_BANQUAN",
// OK (1) "LANG_ABOUT_OK"; the hyperlink 1124 shows and opens the link target; the label
// "about_version" shows the program's name and version.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>

namespace quillmar {

class CAboutDlg : public QDialog {
public:
    CAboutDlg(const std::string& linkTarget, std::function<void()> openHelp,
              QWidget* parent = nullptr);

    // The language message: wParam 'LANG' and the language index; anything else is ignored.
    // Every text in the language of this index.
    void onLanguage(int index);

    QWidget* control(int id) const;
    // "Quillmar" and the version the program was built as.
    static QString versionText();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* intro_;
    QLabel* copyright_;
    QLabel* version_;
    QLabel* link_;
    QPushButton* ok_;
    std::function<void()> openHelp_;
};

}  // namespace quillmar
