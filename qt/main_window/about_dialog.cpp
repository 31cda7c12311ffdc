// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/main_window/about_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "config/language.h"

namespace quillmar {

CAboutDlg::CAboutDlg(const std::string& linkTarget, std::function<void()> openHelp, QWidget* parent)
    : QDialog(parent),
      intro_(new QLabel(this)),
      copyright_(new QLabel(this)),
      version_(new QLabel(this)),
      link_(new QLabel(this)),
      ok_(new QPushButton(this)),
      openHelp_(std::move(openHelp)) {
    // The object names follow the ids that control() answers to: control_1206 is the widget that
    // control(1206) returns.
    setObjectName(QStringLiteral("dialog_100"));
    setWindowTitle(QStringLiteral("about"));
    // Closing only hides the dialog; the object stays with its owner and can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    intro_->setObjectName(QStringLiteral("control_1206"));
    copyright_->setObjectName(QStringLiteral("control_1205"));
    link_->setObjectName(QStringLiteral("control_1124"));
    version_->setObjectName(QStringLiteral("about_version"));
    // The version text doesn't depend on the language, so it is set once here and onLanguage
    // leaves it alone.
    version_->setText(versionText());
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ok_->setObjectName(QStringLiteral("control_1"));
    intro_->setWordWrap(true);
    const QString target = QString::fromStdString(linkTarget);
    // The target is HTML-escaped, so characters such as < or quotes in it can't end the attribute
    // or add markup. The same escaped text is both the href and the visible text.
    link_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(target.toHtmlEscaped()));
    link_->setTextFormat(Qt::RichText);
    // Only web addresses are opened.
    link_->setOpenExternalLinks(target.startsWith(QStringLiteral("http://")) ||
                                target.startsWith(QStringLiteral("https://")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro_);
    layout->addWidget(version_);
    layout->addWidget(copyright_);
    layout->addWidget(link_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::close);
    // Runs last, once every widget exists, and replaces the placeholder title set above.
    onLanguage(languageIndex());
}

void CAboutDlg::onLanguage(int index) {
    setWindowTitle(QString::fromStdString(text("LANG_ABOUT_TITLE", index)));
    intro_->setText(QString::fromStdString(text("GUANYU_JIESHAO", index)));
    copyright_->setText(QString::fromStdString(text("GUANYU_BANQUAN", index)));
    ok_->setText(QString::fromStdString(text("LANG_ABOUT_OK", index)));
}

QString CAboutDlg::versionText() {
    // QStringLiteral needs a literal, so QUILLMAR_VERSION must expand to a string literal at build
    // time.
    return QStringLiteral("Quillmar %1").arg(QStringLiteral(QUILLMAR_VERSION));
}

// The version label has no numeric id, so it can't be reached here; any other unknown id gives
// nullptr.
QWidget* CAboutDlg::control(int id) const {
    switch (id) {
        case 1206:
            return intro_;
        case 1205:
            return copyright_;
        case 1124:
            return link_;
        case 1:
            return ok_;
        default:
            return nullptr;
    }
}

void CAboutDlg::keyPressEvent(QKeyEvent* event) {
    // F1 is taken only when a help callback exists. Otherwise F1 and every other key go to
    // QDialog, which handles Escape and the default button.
    if (event->key() == Qt::Key_F1 && openHelp_) {
        openHelp_();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillmar
