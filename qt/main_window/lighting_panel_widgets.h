// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting panel's widgets in the main window: the switch, the effect list, the two sliders,
// the arrows, the colour buttons and toggles, the colour choice and the user-mode controls, each
// registered under its control id and placed by "Skins/Main.ini". They show what PanelLighting
// tells them (LightingPanelView) and hand every user action to it; they decide nothing. The key
// buttons' frames (preview and per-key colours) are drawn here too.
#pragma once

#include <QObject>
#include <QPixmap>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "desktop/lighting_panel/lighting_panel_view.h"
#include "desktop/lighting_panel/slider_rules.h"
#include "qt/kit/dialog_runner.h"

class QColor;
class QLabel;

namespace quillmar {
class CPngButton;
}

namespace quillmar {

class CQuillmarDlg;
class LightingPanelController;

// The dialog class the colour dialog runs under (DialogRunner).
inline constexpr const char* kColourDialog = "colour";

class LightingPanelWidgets : public QObject, public LightingPanelView {
public:
    LightingPanelWidgets(CQuillmarDlg& window, DialogRunner& dialogs);
    ~LightingPanelWidgets() override;

    // Loads the panel's pictures, creates, places and connects the controls (initialisation).
    void layOut();
    // The labels' texts, the effect names and every control's accessible name, in the current
    // language.
    void applyLanguage();
    // The controls in the order the Tab key visits them.
    std::vector<int> focusOrder() const;

    // LightingPanelView
    void showPanel(const LightingView& view) override;
    void showKeyFrames(std::span<const KeyFrame> frames) override;
    void clearKeyMarks() override;
    void setPreviewTimer(bool running) override;

    // A picture of the panel as loaded ("dengup.bmp", "24.bmp" ...); nothing for an unknown one.
    const QPixmap* picture(const std::string& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadPictures();
    void createLabels();
    void createControls();
    void connectControls();
    void placeArrows(const LightingView& view);
    void showEffectList(const LightingView& view);
    void showModeList(const LightingView& view);
    void showColourEdits(const LightingView& view);
    // The id of a key button (0 for any other object).
    int keyButtonId(const QObject* object) const;
    // Mouse events on a pressed key button: a drag paints the keys it passes over.
    void paintStroke(int pressedKey, QEvent* event);
    void nameControls(int arrowEffect);
    std::optional<QColor> chooseColour(const QColor& current);

    // The panel's controller, once the window has made it.
    LightingPanelController* panel() const;

    CQuillmarDlg& window_;
    DialogRunner& dialogs_;
    std::map<std::string, QPixmap> pictures_;
    // The key buttons by control id (1000 and up), looked up at every preview tick.
    std::vector<CPngButton*> keyButtons_;
    CPngButton* keyButton(int controlId) const;
    std::array<SliderWheel, 2> wheels_;
    int arrowPlacement_ = 0;
    int namedArrowEffect_ = -1;
    std::vector<std::uint8_t> listedEffects_;
    // Screen readers on Linux read a list's label from the label it is the buddy of; the panel
    // shows none for its two lists, so these stay hidden.
    QLabel* effectListLabel_ = nullptr;
    QLabel* modeListLabel_ = nullptr;
    std::string shownHintKey_;
    bool showing_ = false;  // the program sets the controls: their signals are not the user's
};

}  // namespace quillmar
