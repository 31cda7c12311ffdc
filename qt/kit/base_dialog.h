// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CBaseDialog: the common base of every window of the program. It is borderless, painted with a
// background picture, shaped by a mask picture (white is transparent), and moved by dragging its
// own surface. Positions and pictures come from the dialog's skin file. Controls are registered
// by their numeric id so code and tests find them by the ids of the layout tables.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "config/ini_file.h"

namespace quillmar {

// Exit code of a start whose skin background or mask picture is missing or unreadable.
inline constexpr int kExitSkinMissing = 2;

class CBaseDialog : public QDialog {
public:
    // What happens when a background or mask picture can't be loaded. The default prints the
    // message on standard error and ends the process at once with kExitSkinMissing.
    using SkinFailureHandler = std::function<void(const std::string& message)>;
    static void setSkinFailureHandler(SkinFailureHandler handler);

    CBaseDialog(int resourceNumber, QWidget* parent, std::filesystem::path skinFile,
                std::filesystem::path pictureFolder);

    // Applies the skin. Derived dialogs call it first and then place their controls. False when
    // the skin pictures could not be loaded (after the failure handler has run).
    virtual bool OnInitDialog();
    // OK and Cancel release the skin pictures, then end the dialog.
    virtual void OnOK();
    virtual void OnCancel();

    int resourceNumber() const { return resourceNumber_; }
    const std::filesystem::path& skinFile() const { return skinFile_; }
    const std::filesystem::path& pictureFolder() const { return pictureFolder_; }
    const CIniFile& skin() const { return skin_; }
    // The background picture, decoded when it is first needed (the first paint): a window that
    // starts hidden decodes nothing but its shape. Null after releaseSkinPictures() or when the
    // picture can't be decoded.
    const QPixmap& background() const;
    bool backgroundDecoded() const { return !background_.isNull(); }
    // The shape as a one-bit picture (set where the window is), kept after the region was made
    // from the mask picture.
    const QImage& maskPicture() const { return mask_; }

    // Frees the background and mask pictures (they are loaded again by the next OnInitDialog).
    void releaseSkinPictures();
    // Frees the background picture of a window that is hidden; the next paint decodes it again.
    void releaseBackground();

    // The control registry: every control a dialog creates is registered under its id.
    void registerControl(int id, QWidget* control);
    QWidget* control(int id) const;
    template <class T>
    T* controlAs(int id) const {
        return dynamic_cast<T*>(control(id));
    }
    const std::map<int, QWidget*>& controls() const { return controls_; }

    void accept() override;
    void reject() override;

protected:
    bool applySkin();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void skinFailed(const std::filesystem::path& picture);

    int resourceNumber_;
    std::filesystem::path skinFile_;
    std::filesystem::path pictureFolder_;
    CIniFile skin_;
    bool layingOut_ = false;
    std::filesystem::path backgroundFile_;  // empty once the pictures are released
    mutable QPixmap background_;
    mutable bool backgroundTried_ = false;
    QImage mask_;
    std::map<int, QWidget*> controls_;
    // Dragging by hand when the window system can't move the window for us.
    bool dragging_ = false;
    QPoint dragOffset_;
};

}  // namespace quillmar
