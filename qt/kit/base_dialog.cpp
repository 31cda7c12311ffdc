// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/base_dialog.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "qt/kit/picture_region.h"
#include "qt/kit/skin_rect.h"
#include "qt/kit/skin_sheet.h"

namespace quillmar {
namespace {

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

CBaseDialog::SkinFailureHandler& failureHandler() {
    static CBaseDialog::SkinFailureHandler handler;
    return handler;
}

void defaultSkinFailure(const std::string& message) {
    std::fprintf(stderr, "quillmar: %s\n", message.c_str());
    std::fflush(stderr);
    // The window and device threads are in an unknown state: end at once, as a start without
    // its pictures always has, but say why and with a code that tells it was a failure.
    std::_Exit(kExitSkinMissing);
}

// On X11 a window's mask shapes the window itself. A Wayland compositor only takes it as the
// input region and shows the whole buffer, so there the window is translucent and painting is
// clipped to the mask: the corners show the desktop instead of black.
bool maskShapesWindow() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

void CBaseDialog::setSkinFailureHandler(SkinFailureHandler handler) {
    std::lock_guard guard(handlerMutex());
    failureHandler() = std::move(handler);
}

CBaseDialog::CBaseDialog(int resourceNumber, QWidget* parent, std::filesystem::path skinFile,
                         std::filesystem::path pictureFolder)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      resourceNumber_(resourceNumber),
      skinFile_(std::move(skinFile)),
      pictureFolder_(std::move(pictureFolder)),
      skin_(skinFile_) {
    setAttribute(Qt::WA_NoSystemBackground, true);
    if (!maskShapesWindow()) {
        setAttribute(Qt::WA_TranslucentBackground, true);
    }
    setObjectName(QStringLiteral("dialog_%1").arg(resourceNumber_));
}

bool CBaseDialog::OnInitDialog() {
    return applySkin();
}

bool CBaseDialog::applySkin() {
    layingOut_ = true;
    skin_.SetPath(skinFile_);
    const std::string mainName = readSkinText(skinFile_, kScreenSection, "Main");
    std::string maskName = readSkinText(skinFile_, kScreenSection, "Mask", mainName);
    if (maskName.empty()) {
        maskName = mainName;
    }
    const std::filesystem::path mainFile = pictureFolder_ / mainName;
    const std::filesystem::path maskFile = pictureFolder_ / maskName;
    // The background fixes the window's size, which its header tells; its pixels are decoded
    // at the first paint.
    const QSize backgroundSize = mainName.empty() ? QSize() : pictureSize(mainFile);
    if (!backgroundSize.isValid()) {
        layingOut_ = false;
        skinFailed(mainFile);
        return false;
    }
    const QImage maskPicture = maskName.empty() ? QImage() : loadPictureFile(maskFile);
    if (maskPicture.isNull()) {
        layingOut_ = false;
        skinFailed(maskFile);
        return false;
    }
    backgroundFile_ = mainFile;
    background_ = QPixmap();
    backgroundTried_ = false;
    setFixedSize(backgroundSize);
    setMask(regionFromPicture(maskPicture));
    // One bit a pixel is all the shape needs.
    mask_ = maskPicture.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor);
    layingOut_ = false;
    return true;
}

const QPixmap& CBaseDialog::background() const {
    if (background_.isNull() && !backgroundTried_ && !backgroundFile_.empty()) {
        backgroundTried_ = true;
        background_ = QPixmap::fromImage(loadPictureFile(backgroundFile_));
        if (background_.isNull()) {
            std::fprintf(stderr, "quillmar: cannot decode the skin picture \"%s\"\n",
                         backgroundFile_.c_str());
        }
    }
    return background_;
}

void CBaseDialog::releaseBackground() {
    background_ = QPixmap();
    backgroundTried_ = false;
}

void CBaseDialog::skinFailed(const std::filesystem::path& picture) {
    const std::string message = "cannot load the skin picture \"" + picture.string() +
                                "\" named by \"" + skinFile_.string() + "\"";
    SkinFailureHandler handler;
    {
        std::lock_guard guard(handlerMutex());
        handler = failureHandler();
    }
    if (handler) {
        handler(message);
    } else {
        defaultSkinFailure(message);
    }
}

void CBaseDialog::releaseSkinPictures() {
    releaseBackground();
    backgroundFile_.clear();
    mask_ = QImage();
}

void CBaseDialog::OnOK() {
    releaseSkinPictures();
    QDialog::accept();
}

void CBaseDialog::OnCancel() {
    releaseSkinPictures();
    QDialog::reject();
}

void CBaseDialog::accept() {
    OnOK();
}

void CBaseDialog::reject() {
    OnCancel();
}

void CBaseDialog::registerControl(int id, QWidget* control) {
    if (control == nullptr) {
        return;
    }
    control->setObjectName(QStringLiteral("control_%1").arg(id));
    controls_[id] = control;
}

QWidget* CBaseDialog::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void CBaseDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (testAttribute(Qt::WA_TranslucentBackground) && !mask().isEmpty()) {
        painter.setClipRegion(mask());
    }
    if (const QPixmap& picture = background(); !picture.isNull()) {
        // Only the parts to repaint: a few key frames of the lighting preview must not cost a
        // copy of the whole picture.
        for (const QRect& part : event->region()) {
            painter.drawPixmap(part.topLeft(), picture, part);
        }
    }
}

void CBaseDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // A press on the dialog's own surface moves the window, as a caption would.
    QWindow* window = windowHandle();
    if (window != nullptr && window->startSystemMove()) {
        return;
    }
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CBaseDialog::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton) != 0) {
        move(event->globalPosition().toPoint() - dragOffset_);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CBaseDialog::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

}  // namespace quillmar
