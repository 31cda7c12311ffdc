// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/main_window/lighting_panel_widgets.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include "config/language.h"
#include "desktop/lighting_panel/accessible_names.h"
#include "desktop/lighting_panel/lighting_panel_controller.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/main_window/main_window_ids.h"
#include "qt/kit/accessible_role.h"
#include "qt/kit/bitmap_slider.h"
#include "qt/kit/colour_button.h"
#include "qt/kit/picture_button.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/skin_placement.h"
#include "qt/kit/skin_sheet.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar {
namespace {

using namespace lighting_id;

// The frame width given to setFrame for each key that showKeyFrames lights.
constexpr int kFrameWidth = 50;
// Maps an id to its index in keyButtons_: id 1007 is index 7.
constexpr int kFirstKeyButtonId = 1000;  // G1; every key button's id is above

// Built opaque, since the colour carries no alpha.
QColor qColour(const RgbColour& colour) {
    return {colour.red, colour.green, colour.blue};
}

// QColor components lie in 0..255, so the narrowing casts lose nothing.
RgbColour rgbOf(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// Packs red into the low byte, green into the next and blue into the third. Example: red 0x12,
// green 0x34 and blue 0x56 give 0x563412, the form that showKeyFrames compares with frameColour().
ColorRef colorRefOf(const RgbColour& colour) {
    return ColorRef{colour.red} | (ColorRef{colour.green} << 8) | (ColorRef{colour.blue} << 16);
}

// Every picture of the panel, loaded once when the window initialises.
std::vector<std::string> pictureNames() {
    // A name that a view asks for but that is not in this list makes picture() return nullptr.
    std::vector<std::string> names = {
        "dengup.bmp",    "dengdown.bmp",   "leftup.bmp",   "leftdown.bmp",   "rightup.bmp",
        "rightdown.bmp", "upup.bmp",       "updown.bmp",   "downup.bmp",     "downdown.bmp",
        "kuosan.bmp",    "kuosandown.bmp", "julong.bmp",   "julongdown.bmp", "hong.bmp",
        "hongok.bmp",    "huang.bmp",      "huangok.bmp",  "lv.bmp",         "lvok.bmp",
        "lan.bmp",       "lanok.bmp",      "sjsup.bmp",    "sjsdown.bmp",    "user1up.bmp",
        "user1down.bmp", "user2up.bmp",    "user2down.bmp"};
    // Adds the slider channel pictures numbered 0 through 2*kSliderMaxPosition+1 inclusive, named
    // by sliderPictureFile: 2*(kSliderMaxPosition+1) files in all.
    for (int number = 0; number <= 2 * kSliderMaxPosition + 1; ++number) {
        names.push_back(sliderPictureFile(number));
    }
    return names;
}

// Where a label sits and which text it shows. id is the window control id, and skinKey is the
// placement key in the skin file's button section.
struct LabelPlace {
    int id;
    const char* skinKey;
    const char* textKey;  // section "LIGHT"
};
// Labels in creation order. Several share a text key, so the same word shows in more than one
// place.
constexpr LabelPlace kLabels[] = {
    {kLightingLabel, "CONTROL_DengStatic", "Deng"},
    {kBrightnessLabel, "CONTROL_LightStatic", "Light"},
    {kSpeedLabel, "CONTROL_SpeedStatic", "Speed"},
    {kDirectionLabel, "CONTROL_BLFXStatic", "FX"},
    {kReactionColourLabel, "CONTROL_FYYSStatic", "Color"},
    {kReactionMulticolourLabel, "CONTROL_FYSJSStatic", "DC"},
    {kBreathingColourLabel, "CONTROL_HXysStatic", "Color"},
    {kBreathingMulticolourLabel, "CONTROL_HXsjsStatic", "DC"},
    {kBrushColourLabel, "CONTROL_USERysStatic", "Color"},
    {kBaseColourLabel, "CONTROL_USERjsStatic", "JColor"},
    {kToolLabel, "CONTROL_USERgjStatic", "Tool"},
};

// A control id and the skin key whose placement positions that control.
struct PicturePlace {
    int id;
    const char* skinKey;
};
// All are created hidden except the lighting switch; showPanel decides their visibility
// afterwards.
constexpr PicturePlace kPictureButtons[] = {
    {kLightingSwitch, "CONTROL_DengStaPic"},
    {kFirstArrow, "CONTROL_BLFXLStaPic"},
    {kSecondArrow, "CONTROL_BLFXRStaPic"},
    {kReactionMulticolour, "CONTROL_FYSJSStaPic"},
    {kBreathingMulticolour, "CONTROL_HXsjsStaPic"},
    {kChoiceRed, "CONTROL_HONGPIC"},
    {kChoiceYellow, "CONTROL_HUANGPIC"},
    {kChoiceGreen, "CONTROL_LVPIC"},
    {kChoiceBlue, "CONTROL_LANPIC"},
    {kColourBrushTool, "CONTROL_USERgjStaPic1"},
    {kBaseBrushTool, "CONTROL_USERgjStaPic2"},
};
// applyLanguage gives each of these colour buttons the same swatches and the same other-colour
// text.
constexpr PicturePlace kColourButtons[] = {
    {kReactionColour, "CONTROL_FYYSButton"},
    {kBreathingColour, "CONTROL_HXysButton"},
    {kBrushColour, "CONTROL_USERysButton"},
    {kBaseColour, "CONTROL_USERjsButton"},
};

// The ten colours of a colour button's panel, with the language key of each name.
struct SwatchColour {
    QRgb colour;
    const char* nameKey;
};
// The values are 0xRRGGBB with a zero alpha byte, which QColor::fromRgb ignores, so every swatch
// is opaque. The order here is the order in which each colour button receives them.
constexpr SwatchColour kSwatches[] = {
    {0xFF0000, "ChoiceRed"},    {0xFF8000, "SwatchOrange"}, {0xFFFF00, "ChoiceYellow"},
    {0x00FF00, "ChoiceGreen"},  {0x00FFFF, "SwatchCyan"},   {0x0000FF, "ChoiceBlue"},
    {0x8000FF, "SwatchPurple"}, {0xFF00FF, "SwatchPink"},   {0xFFFFFF, "SwatchWhite"},
    {0x000000, "SwatchBlack"},
};

constexpr const char* kLabelStyle =
    "QLabel { color: #C9CED8; background: transparent; font-size: 9pt; }";
// The keyboardFocus rules apply while a control's dynamic keyboardFocus property is true, and draw
// a two-pixel border in place of the one-pixel one.
constexpr const char* kComboStyle =
    "QComboBox { color: #E8EBF0; background: #15171C; border: 1px solid #3A3F4A;"
    " border-radius: 3px; padding: 0 6px; }"
    "QComboBox[keyboardFocus=\"true\"] { border: 2px solid #FF8200; }"
    "QComboBox QAbstractItemView { color: #E8EBF0; background: #1B1E24;"
    " selection-background-color: #FF8200; }"
    "QComboBox QLineEdit { color: #E8EBF0; background: transparent; border: none; }";

// Checked is the on state; the text itself comes from showPanel.
constexpr const char* kBacklightStyle =
    "QPushButton { color: #C9CED8; background: #15171C; border: 1px solid #3A3F4A;"
    " border-radius: 3px; font-size: 9pt; padding: 0 6px; }"
    "QPushButton:checked { color: #FFFFFF; border-color: #FF8200; }"
    "QPushButton[keyboardFocus=\"true\"] { border: 2px solid #FF8200; }";
constexpr const char* kHintStyle =
    "QLabel { color: #FFB060; background: transparent; font-size: 8pt; }";

// Both the main Return key and the keypad Enter count.
bool isEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// Only stores references, so the window and the dialog runner must outlive this object. Nothing is
// built until layOut.
LightingPanelWidgets::LightingPanelWidgets(CQuillmarDlg& window, DialogRunner& dialogs)
    : window_(window), dialogs_(dialogs) {}

// Removes the filter that layOut installs on the window, so the window no longer sends its events
// to this object.
LightingPanelWidgets::~LightingPanelWidgets() {
    window_.removeEventFilter(this);
}

// Looks the name up among the pictures that loadPictures stored. A name never loaded gives
// nullptr, while a file that failed to decode gives a pointer to a null pixmap.
const QPixmap* LightingPanelWidgets::picture(const std::string& name) const {
    const auto it = pictures_.find(name);
    return it != pictures_.end() ? &it->second : nullptr;
}

// Each name gets an entry even when its file can't be read, because a null image converts to a
// null pixmap. Calling this again replaces every entry.
void LightingPanelWidgets::loadPictures() {
    for (const std::string& name : pictureNames()) {
        pictures_[name] = QPixmap::fromImage(loadPictureFile(window_.pictureFolder() / name));
    }
}

// Returns nullptr for ids below 1000, for ids past the last known key and for gaps that layOut
// left empty. Example: id 1003 reads index 3.
CPngButton* LightingPanelWidgets::keyButton(int controlId) const {
    const int index = controlId - kFirstKeyButtonId;
    if (index < 0 || static_cast<std::size_t>(index) >= keyButtons_.size()) {
        return nullptr;
    }
    return keyButtons_[static_cast<std::size_t>(index)];
}

void LightingPanelWidgets::layOut() {
    for (CPngButton* button : window_.keyButtons()) {
        // mid(8) drops the eight characters of control_, so control_1012 gives 1012 and index 12.
        // A name without a number gives 0 and a negative index, which is skipped.
        const int index = button->objectName().mid(8).toInt() - kFirstKeyButtonId;  // control_<id>
        if (index >= 0) {
            if (static_cast<std::size_t>(index) >= keyButtons_.size()) {
                // The vector grows with nullptr holes, so the ids needn't be contiguous.
                keyButtons_.resize(static_cast<std::size_t>(index) + 1, nullptr);
            }
            keyButtons_[static_cast<std::size_t>(index)] = button;
            // Lets eventFilter see the mouse on each key for paint strokes.
            button->installEventFilter(this);
        }
    }
    // The pictures must exist before createControls, which sets the switch and slider pictures
    // from them.
    loadPictures();
    // The controls before their labels: a screen reader's search by name ("Lighting") finds the
    // switch before its label.
    createControls();
    createLabels();
    // The connections look controls up by id, so every control must be registered first.
    connectControls();
    // Installed last, so show, hide and state changes reach a fully built panel.
    window_.installEventFilter(this);
}

void LightingPanelWidgets::createLabels() {
    for (const LabelPlace& place : kLabels) {
        auto* label = new QLabel(&window_);
        // Registered under its id so that showPanel and applyLanguage can find it; its text comes
        // later, from applyLanguage.
        window_.registerControl(place.id, label);
        placeControl(*label, window_.skinFile(), kButtonInfoSection, place.skinKey);
        label->setStyleSheet(QString::fromUtf8(kLabelStyle));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Only the lighting label starts visible; showPanel sets the rest from the view.
        label->setVisible(place.id == kLightingLabel);
    }
}

void LightingPanelWidgets::createControls() {
    const auto& skin = window_.skinFile();
    for (const PicturePlace& place : kPictureButtons) {
        auto* button = new CPictureButton(&window_);
        window_.registerControl(place.id, button);
        placeControl(*button, skin, kButtonInfoSection, place.skinKey);
        button->setVisible(place.id == kLightingSwitch);
    }
    window_.controlAs<CPictureButton>(kLightingSwitch)->setPicture(picture("dengup.bmp"));

    auto* backlight = new QPushButton(&window_);
    window_.registerControl(kBacklightSwitch, backlight);
    placeControl(*backlight, skin, kButtonInfoSection, "CONTROL_Backlight");
    backlight->setCheckable(true);
    // Starts on; showPanel then sets it from view.backlightOn.
    backlight->setChecked(true);
    backlight->setStyleSheet(QString::fromUtf8(kBacklightStyle));

    auto* hint = new QLabel(&window_);
    window_.registerControl(kEditHint, hint);
    placeControl(*hint, skin, kButtonInfoSection, "CONTROL_EditHint");
    hint->setStyleSheet(QString::fromUtf8(kHintStyle));
    hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stays hidden until a view shows it and gives it a text key.
    hint->hide();

    auto* effects = new QComboBox(&window_);
    window_.registerControl(kEffectList, effects);
    placeControl(*effects, skin, kButtonInfoSection, "CONTROL_XGcombox");
    effects->setStyleSheet(QString::fromUtf8(kComboStyle));
    // Heard as "Effect" with the effect chosen as its value.
    setAccessibleKind(*effects, AccessibleKind::NamedList);
    effects->hide();
    // A hidden buddy label that carries the list's name; nameControls writes that name into it.
    effectListLabel_ = new QLabel(&window_);
    effectListLabel_->setBuddy(effects);
    effectListLabel_->hide();

    const std::pair<int, const char*> sliders[] = {{kBrightnessSlider, "CONTROL_LightSlider"},
                                                   {kSpeedSlider, "CONTROL_SpeedSlider"}};
    for (const auto& [id, key] : sliders) {
        auto* slider = new CBitmapSlider(&window_);
        window_.registerControl(id, slider);
        placeControl(*slider, skin, kButtonInfoSection, key);
        // Positions run from 0 to kSliderMaxPosition, and a page step moves one position.
        slider->setRange(0, kSliderMaxPosition);
        slider->setPageStep(1);
        slider->hide();
    }
    // At initialisation the channels show "24.bmp" and "49.bmp".
    window_.controlAs<CBitmapSlider>(kBrightnessSlider)->setChannel(picture("24.bmp"));
    window_.controlAs<CBitmapSlider>(kSpeedSlider)->setChannel(picture("49.bmp"));

    for (const PicturePlace& place : kColourButtons) {
        auto* button = new CColourButton(&window_);
        window_.registerControl(place.id, button);
        placeControl(*button, skin, kButtonInfoSection, place.skinKey);
        // The button's other-colour entry opens chooseColour; a nullopt from it means the user
        // cancelled.
        button->setOtherChooser([this](const QColor& current) { return chooseColour(current); });
        button->hide();
    }

    auto* modes = new QComboBox(&window_);
    window_.registerControl(kUserModeList, modes);
    placeControl(*modes, skin, kButtonInfoSection, "CONTROL_umCombo");
    modes->setEditable(true);
    // With NoInsert, finishing the typing never adds the typed text as a new entry.
    modes->setInsertPolicy(QComboBox::NoInsert);
    // Typing a name renames the present mode and nothing else: no completion from the other
    // names (which would turn "E" into "Ember" and then load that mode).
    modes->setCompleter(nullptr);
    modes->setStyleSheet(QString::fromUtf8(kComboStyle));
    // A click on the name opens the list, as on any list; the name is edited by typing.
    modes->lineEdit()->installEventFilter(this);
    modes->hide();
    modeListLabel_ = new QLabel(&window_);
    modeListLabel_->setBuddy(modes);
    modeListLabel_->hide();
}

void LightingPanelWidgets::connectControls() {
    // Connects a button's clicked signal to an action on the controller. The controller is looked
    // up at click time, so a click does nothing while the window has no controller.
    auto clicked = [this](int id, auto action) {
        auto* button = window_.controlAs<QAbstractButton>(id);
        connect(button, &QAbstractButton::clicked, this, [this, action] {
            if (LightingPanelController* controller = panel(); controller != nullptr) {
                action(*controller);
            }
        });
    };
    clicked(kLightingSwitch, [](LightingPanelController& p) { p.onSwitchClicked(); });
    clicked(kBacklightSwitch, [](LightingPanelController& p) { p.onBacklightClicked(); });
    clicked(kFirstArrow, [](LightingPanelController& p) { p.onDirection(kDirectionFirst); });
    clicked(kSecondArrow, [](LightingPanelController& p) { p.onDirection(kDirectionSecond); });
    clicked(kReactionMulticolour, [](LightingPanelController& p) { p.onMulticolourToggle(); });
    clicked(kBreathingMulticolour, [](LightingPanelController& p) { p.onMulticolourToggle(); });
    // Choices 0 to 3 map, in order, onto kColourChoiceIds.
    for (int choice = 0; choice < 4; ++choice) {
        clicked(kColourChoiceIds[static_cast<std::size_t>(choice)],
                [choice](LightingPanelController& p) { p.onColourChoice(choice); });
    }
    clicked(kColourBrushTool, [](LightingPanelController& p) { p.onTool(kColourBrush); });
    clicked(kBaseBrushTool, [](LightingPanelController& p) { p.onTool(kBaseBrush); });

    auto* effects = window_.controlAs<QComboBox>(kEffectList);
    // showing_ keeps the changes that showPanel itself makes (clear, addItem, setCurrentIndex)
    // from being sent back as user choices. Position -1 comes from a cleared list and is ignored.
    connect(effects, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (LightingPanelController* controller = panel();
            !showing_ && controller != nullptr && position >= 0) {
            controller->onEffectSelected(position);
        }
    });

    // wheels_ index 0 drives the brightness slider and any other index drives the speed slider.
    // The wheel rule returns what that wheel's turn gives for the current position and angleDelta.
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const LightingSlider which = i == 0 ? LightingSlider::Brightness : LightingSlider::Speed;
        auto* slider = window_.controlAs<CBitmapSlider>(i == 0 ? kBrightnessSlider : kSpeedSlider);
        slider->setMoveHandler([this, which](int position) {
            if (LightingPanelController* controller = panel(); controller != nullptr) {
                controller->onSlider(which, position);
            }
        });
        slider->setWheelRule([this, i](int position, int angleDelta) {
            return wheels_[i].turn(position, angleDelta);
        });
    }

    // The same pattern for colour buttons: the picked QColor is reduced to an RgbColour before the
    // controller sees it.
    auto picked = [this](int id, auto action) {
        window_.controlAs<CColourButton>(id)->setPickHandler([this, action](const QColor& c) {
            if (LightingPanelController* controller = panel(); controller != nullptr) {
                action(*controller, rgbOf(c));
            }
        });
    };
    // The reaction and breathing colours both go to onColourPicked, with nothing to tell them
    // apart.
    picked(kReactionColour,
           [](LightingPanelController& p, const RgbColour& c) { p.onColourPicked(c); });
    picked(kBreathingColour,
           [](LightingPanelController& p, const RgbColour& c) { p.onColourPicked(c); });
    picked(kBrushColour,
           [](LightingPanelController& p, const RgbColour& c) { p.onBrushColour(c); });
    picked(kBaseColour, [](LightingPanelController& p, const RgbColour& c) { p.onBaseColour(c); });

    auto* modes = window_.controlAs<QComboBox>(kUserModeList);
    connect(modes, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (LightingPanelController* controller = panel();
            !showing_ && controller != nullptr && position >= 0) {
            controller->onModeSelected(position);
        }
    });
    // textEdited fires only for the user's typing, not for setText or setItemText, so the renames
    // in showModeList are not echoed back; showing_ guards this handler as well.
    connect(modes->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (LightingPanelController* controller = panel(); !showing_ && controller != nullptr) {
            controller->onModeNameEdited(text.toStdString());
        }
    });
}

// Runs a Qt colour dialog through the dialog runner under kColourDialog. Any result other than
// Accepted gives nullopt.
std::optional<QColor> LightingPanelWidgets::chooseColour(const QColor& current) {
    QColorDialog dialog(current, &window_);
    dialog.setObjectName(QStringLiteral("colour_dialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    // The title uses the Color text of the LIGHT section, as the colour labels do.
    dialog.setWindowTitle(qText(lightText("Color")));
    if (dialogs_.run(kColourDialog, dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.currentColor();
}

// ---- Showing

void LightingPanelWidgets::showPanel(const LightingView& view) {
    // Set for the whole update and cleared at the end, so the handlers from connectControls ignore
    // every signal that the updates below raise.
    showing_ = true;
    // Controls that the window doesn't have are skipped.
    for (const int id : panelGroupedControls()) {
        if (QWidget* control = window_.control(id); control != nullptr) {
            control->setVisible(view.controlShown(id));
        }
    }
    for (const int id : {kLightingSwitch, kLightingLabel, kBacklightSwitch, kEditHint}) {
        window_.control(id)->setVisible(view.controlShown(id));
    }
    auto* backlight = window_.controlAs<QPushButton>(kBacklightSwitch);
    backlight->setChecked(view.backlightOn);
    backlight->setText(qText(lightText(view.backlightOn ? "BacklightOn" : "BacklightOff")));
    // The hint is rewritten only when its key changes. An empty key clears it, and the accessible
    // name always follows the text.
    if (view.editHintKey != shownHintKey_) {
        shownHintKey_ = view.editHintKey;
        auto* hint = window_.controlAs<QLabel>(kEditHint);
        hint->setText(shownHintKey_.empty() ? QString() : qText(lightText(shownHintKey_)));
        hint->setAccessibleName(hint->text());
    }
    showColourEdits(view);
    // A view without noticeShown leaves the notice as it is.
    if (view.noticeShown) {
        window_.control(kNoProfileNotice)->setVisible(true);
    }
    auto* lightingSwitch = window_.controlAs<CPictureButton>(kLightingSwitch);
    lightingSwitch->setPicture(picture(view.switchPicture));
    lightingSwitch->setOn(view.switchOn);

    showEffectList(view);

    auto* brightness = window_.controlAs<CBitmapSlider>(kBrightnessSlider);
    brightness->showPosition(view.brightness.position);
    // The channel picture number from the view becomes a file name the same way pictureNames
    // listed it, so it must lie within the loaded range.
    brightness->setChannel(picture(sliderPictureFile(view.brightness.picture)));
    auto* speed = window_.controlAs<CBitmapSlider>(kSpeedSlider);
    speed->showPosition(view.speed.position);
    speed->setChannel(picture(sliderPictureFile(view.speed.picture)));

    for (const int id : {kReactionColour, kBreathingColour}) {
        window_.controlAs<CColourButton>(id)->setColour(qColour(view.colour));
    }
    for (const int id : {kReactionMulticolour, kBreathingMulticolour}) {
        auto* toggle = window_.controlAs<CPictureButton>(id);
        toggle->setPicture(picture(view.multicolourPicture));
        toggle->setOn(view.multicolour);
    }
    // At most one choice is on: the one whose index equals view.colourChoice. A value outside 0..3
    // leaves all four off.
    for (std::size_t i = 0; i < kColourChoiceIds.size(); ++i) {
        auto* choice = window_.controlAs<CPictureButton>(kColourChoiceIds[i]);
        choice->setPicture(picture(view.colourChoicePictures[i]));
        choice->setOn(static_cast<int>(i) == view.colourChoice);
    }

    // Moves the arrows and their label first, so the pictures below go onto buttons already in
    // their new places.
    placeArrows(view);
    auto* first = window_.controlAs<CPictureButton>(kFirstArrow);
    first->setPicture(picture(view.arrows.first));
    first->setOn(view.firstArrowSelected);
    auto* second = window_.controlAs<CPictureButton>(kSecondArrow);
    second->setPicture(picture(view.arrows.second));
    // Exactly one of the two arrows is on.
    second->setOn(!view.firstArrowSelected);
    // The accessible names depend on the arrow effect and are rebuilt only when it changes.
    if (view.arrowEffect != namedArrowEffect_) {
        nameControls(view.arrowEffect);
    }

    window_.controlAs<CColourButton>(kBrushColour)->setColour(qColour(view.brushColour));
    window_.controlAs<CColourButton>(kBaseColour)->setColour(qColour(view.baseColour));
    auto* colourBrush = window_.controlAs<CPictureButton>(kColourBrushTool);
    colourBrush->setPicture(picture(view.colourBrushPicture));
    colourBrush->setOn(view.tool == kColourBrush);
    auto* baseBrush = window_.controlAs<CPictureButton>(kBaseBrushTool);
    baseBrush->setPicture(picture(view.baseBrushPicture));
    baseBrush->setOn(view.tool == kBaseBrush);
    // Still inside the showing_ span, because setCurrentIndex here emits currentIndexChanged.
    showModeList(view);
    showing_ = false;
}

void LightingPanelWidgets::showColourEdits(const LightingView& view) {
    // No target means no colour is being edited: the edits are disabled and show 0.
    const bool editing = view.colourTarget != ColourTarget::None;
    const std::array<std::uint8_t, 3> values{view.editedColour.red, view.editedColour.green,
                                             view.editedColour.blue};
    const std::array<int, 3> ids{kColourEditRed, kColourEditGreen, kColourEditBlue};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto* edit = window_.controlAs<QLineEdit>(ids[i]);
        if (edit == nullptr) {
            continue;
        }
        edit->setEnabled(editing);
        // A value the user is typing stays until it is done.
        if (!edit->isModified()) {
            const QString text = editing ? QString::number(values[i]) : QStringLiteral("0");
            // Only differing text is written, because setText would also move the caret and clear
            // the modified flag.
            if (edit->text() != text) {
                edit->setText(text);
            }
        }
    }
}

void LightingPanelWidgets::showEffectList(const LightingView& view) {
    auto* effects = window_.controlAs<QComboBox>(kEffectList);
    // The list is rebuilt only when the effect codes change; applyLanguage empties listedEffects_
    // to force a rebuild with the new names.
    if (view.effectCodes != listedEffects_) {
        effects->clear();
        for (const std::string& name : effectNames(*languageTexts(), view.effectCodes)) {
            effects->addItem(qText(name));
        }
        listedEffects_ = view.effectCodes;
    }
    // Set on every call; -1 leaves no entry selected.
    effects->setCurrentIndex(view.selectedPosition);
}

void LightingPanelWidgets::showModeList(const LightingView& view) {
    auto* modes = window_.controlAs<QComboBox>(kUserModeList);
    // Rebuilt only when the count differs. With the same count, the loop below renames entries in
    // place, so the selection and the edit aren't reset.
    if (modes->count() != static_cast<int>(view.modeNames.size())) {
        modes->clear();
        for (const std::string& name : view.modeNames) {
            modes->addItem(qText(name));
        }
    }
    for (std::size_t i = 0; i < view.modeNames.size(); ++i) {
        const QString name = qText(view.modeNames[i]);
        if (modes->itemText(static_cast<int>(i)) == name) {
            continue;
        }
        // The current entry whose line edit already shows the new name is the one being typed.
        if (static_cast<int>(i) == modes->currentIndex() && modes->lineEdit()->text() == name) {
            // The user is typing this name: the entry follows without touching the edit.
            const QSignalBlocker quiet(modes->model());
            modes->setItemText(static_cast<int>(i), name);
        } else {
            modes->setItemText(static_cast<int>(i), name);
        }
    }
    if (modes->currentIndex() != view.selectedMode) {
        modes->setCurrentIndex(view.selectedMode);
    }
}

void LightingPanelWidgets::placeArrows(const LightingView& view) {
    // The placement number caches the last layout; the label and the two arrows move only when it
    // changes.
    if (view.arrowPlacement.number == arrowPlacement_) {
        return;
    }
    arrowPlacement_ = view.arrowPlacement.number;
    const auto& skin = window_.skinFile();
    placeControlAt(*window_.control(kDirectionLabel), skin, kButtonInfoSection,
                   view.arrowPlacement.labelKey);
    placeControlAt(*window_.control(kFirstArrow), skin, kButtonInfoSection,
                   view.arrowPlacement.firstArrowKey);
    placeControlAt(*window_.control(kSecondArrow), skin, kButtonInfoSection,
                   view.arrowPlacement.secondArrowKey);
}

void LightingPanelWidgets::showKeyFrames(std::span<const KeyFrame> frames) {
    // The frames change without a repaint each; the window then repaints the rows of keys they
    // lie in with one update. Fewer pixels in more rectangles cost more: one rectangle per key
    // took twice the CPU of whole rows, the two-pixel bands alone (four per key) three times,
    // in the program and in the X server alike (Qt and the X server pay per rectangle).
    std::vector<QRect> rows;
    // Adds a key's rectangle to the first row whose vertical span overlaps it, widening that row;
    // otherwise it starts a new row. Example: keys spanning y 10–40 and y 20–50 join one row,
    // while a key at y 60–90 starts a second.
    auto changedAt = [&rows](const QRect& place) {
        for (QRect& row : rows) {
            if (row.top() <= place.bottom() && place.top() <= row.bottom()) {
                row |= place;
                return;
            }
        }
        rows.push_back(place);
    };
    for (const KeyFrame& frame : frames) {
        CPngButton* button = keyButton(frame.controlId);
        if (button == nullptr) {
            continue;
        }
        // A lit key changes only when it was unlit or had another colour, and an unlit key changes
        // only when its frame was on. Unchanged keys therefore add nothing to the repaint.
        if (frame.colour) {
            const ColorRef colour = colorRefOf(*frame.colour);
            if (!button->frameOn() || button->frameColour() != colour) {
                button->setFrame(colour, kFrameWidth, true, false);
                changedAt(button->geometry());
            }
        } else if (button->frameOn()) {
            button->setFrame(0, 0, false, false);
            changedAt(button->geometry());
        }
    }
    if (!rows.empty()) {
        // The rows' union becomes one region, so the window repaints once.
        QRegion area;
        for (const QRect& row : rows) {
            area += row;
        }
        window_.update(area);
    }
}

// Covers every key button of the window, not just those in keyButtons_, and touches only the ones
// that are framed or checked.
void LightingPanelWidgets::clearKeyMarks() {
    for (CPngButton* button : window_.keyButtons()) {
        if (button->frameOn()) {
            button->setFrame(0, 0, false);
        }
        if (button->checkedState()) {
            button->setChecked(false, true);
        }
    }
}

// A linear search. It returns 0 for anything that isn't a key button, which eventFilter takes to
// mean not a key.
int LightingPanelWidgets::keyButtonId(const QObject* object) const {
    for (std::size_t i = 0; i < keyButtons_.size(); ++i) {
        if (keyButtons_[i] != nullptr && keyButtons_[i] == object) {
            return kFirstKeyButtonId + static_cast<int>(i);
        }
    }
    return 0;
}

// Turns mouse events on the key pressed first into a paint stroke. A left press begins it, moves
// with the left button held report the key under the mouse, and any release ends it.
void LightingPanelWidgets::paintStroke(int pressedKey, QEvent* event) {
    LightingPanelController* controller = panel();
    if (controller == nullptr) {
        return;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                controller->beginPaintStroke(pressedKey);
            }
            break;
        case QEvent::MouseMove: {
            auto* move = static_cast<QMouseEvent*>(event);
            if ((move->buttons() & Qt::LeftButton) == 0) {
                break;
            }
            // The pressed button keeps the mouse: find the key under it in the window.
            const QPoint at = keyButton(pressedKey)->mapTo(&window_, move->position().toPoint());
            // The move position is relative to the pressed button, so it is mapped into window
            // coordinates before each key's geometry is tested. over stays 0 when the mouse is
            // over no visible key, such as between keys.
            int over = 0;
            for (std::size_t i = 0; i < keyButtons_.size(); ++i) {
                CPngButton* button = keyButtons_[i];
                if (button != nullptr && button->isVisible() && button->geometry().contains(at)) {
                    over = kFirstKeyButtonId + static_cast<int>(i);
                    break;
                }
            }
            controller->paintStrokeOver(over);
            break;
        }
        case QEvent::MouseButtonRelease:
            controller->endPaintStroke();
            break;
        default:
            break;
    }
}

// Returns nullptr while the window has no controller; every handler here checks for that first.
LightingPanelController* LightingPanelWidgets::panel() const {
    return window_.hasController() ? &window_.lighting() : nullptr;
}

// Starts or stops the window's preview timer with its fixed period.
void LightingPanelWidgets::setPreviewTimer(bool running) {
    if (running) {
        window_.startWindowTimer(kTimerPreview, kPreviewTimerPeriodMs);
    } else {
        window_.killWindowTimer(kTimerPreview);
    }
}

// ---- Language and names

void LightingPanelWidgets::applyLanguage() {
    for (const LabelPlace& place : kLabels) {
        // The labels take their texts from the LIGHT section by text key.
        window_.controlAs<QLabel>(place.id)->setText(qText(lightText(place.textKey)));
    }
    // The effect names are those of the new language, and so is the hint.
    listedEffects_.clear();
    shownHintKey_.clear();
    // Without a controller nothing is shown now; the caches stay empty until the next showPanel.
    if (LightingPanelController* controller = panel(); controller != nullptr) {
        showPanel(controller->view());
    }
    std::vector<ColourSwatch> swatches;
    for (const SwatchColour& swatch : kSwatches) {
        // Each swatch pairs its colour with its name in the current language.
        swatches.push_back({QColor::fromRgb(swatch.colour), qText(lightText(swatch.nameKey))});
    }
    const QString other = qText(lightText("SwatchOther"));
    for (const PicturePlace& place : kColourButtons) {
        auto* button = window_.controlAs<CColourButton>(place.id);
        button->setSwatches(swatches);
        button->setOtherText(other);
    }
    // Arrow effect 0 is used when there is no controller.
    nameControls(panel() != nullptr ? panel()->view().arrowEffect : 0);
}

void LightingPanelWidgets::nameControls(int arrowEffect) {
    namedArrowEffect_ = arrowEffect;
    for (const AccessibleName& name : lightingAccessibleNames(*languageTexts(), arrowEffect)) {
        // kUserModeNameField names the list's line edit, which has no id of its own.
        QWidget* control = name.controlId == kUserModeNameField
                               ? window_.controlAs<QComboBox>(kUserModeList)->lineEdit()
                               : window_.control(name.controlId);
        if (control != nullptr) {
            control->setAccessibleName(qText(name.name));
        }
        // The lists: their labels and their drop-down parts carry the name too.
        if (name.controlId == kEffectList || name.controlId == kUserModeList) {
            auto* list = window_.controlAs<QComboBox>(name.controlId);
            list->view()->setAccessibleName(qText(name.name));
            QLabel* label = name.controlId == kEffectList ? effectListLabel_ : modeListLabel_;
            label->setText(qText(name.name));
        }
    }
}

// Ids in tab order; the labels, the hint and the colour edits are not in it.
std::vector<int> LightingPanelWidgets::focusOrder() const {
    return {kLightingSwitch,      kBacklightSwitch, kEffectList,           kBrightnessSlider,
            kSpeedSlider,         kFirstArrow,      kSecondArrow,          kReactionColour,
            kReactionMulticolour, kBreathingColour, kBreathingMulticolour, kChoiceRed,
            kChoiceYellow,        kChoiceGreen,     kChoiceBlue,           kBrushColour,
            kBaseColour,          kColourBrushTool, kBaseBrushTool,        kUserModeList};
}

// ---- Events

bool LightingPanelWidgets::eventFilter(QObject* watched, QEvent* event) {
    // Window events only update the shown state and are never consumed.
    if (watched == &window_) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::WindowStateChange:
                if (LightingPanelController* controller = panel(); controller != nullptr) {
                    // Nothing is animated while the window can't be seen.
                    const bool shown =
                        event->type() == QEvent::Show ||
                        (event->type() == QEvent::WindowStateChange && window_.isVisible());
                    // Example: minimising sends WindowStateChange while the window is still
                    // visible, and isMinimized makes the result false; restoring makes it true
                    // again.
                    controller->setWindowShown(shown && !window_.isMinimized());
                }
                // Hiding the window closes any open colour popup.
                if (event->type() == QEvent::Hide) {
                    for (const PicturePlace& place : kColourButtons) {
                        window_.controlAs<CColourButton>(place.id)->closePopup();
                    }
                }
                break;
            default:
                break;
        }
        return false;
    }
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseMove ||
                       event->type() == QEvent::MouseButtonRelease;
    // Only mouse events on a key button begin, continue or end a stroke.
    if (const int key = mouse ? keyButtonId(watched) : 0; key != 0) {
        paintStroke(key, event);
        return false;  // the button still gets its press and click
    }
    if (auto* modes = window_.controlAs<QComboBox>(kUserModeList);
        modes != nullptr && watched == modes->lineEdit()) {
        // The list opens when the button comes up, so that the release does not pick an entry
        // of the list just opened under the mouse.
        if ((event->type() == QEvent::MouseButtonPress ||
             event->type() == QEvent::MouseButtonDblClick) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The press only focuses the edit and is consumed, so the line edit never receives it;
            // a left double click is treated the same way.
            modes->lineEdit()->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            modes->showPopup();
            return true;
        }
        // Enter ends the typing; it never picks the mode whose name matches what was typed.
        if (event->type() == QEvent::KeyPress &&
            isEnterKey(static_cast<QKeyEvent*>(event)->key())) {
            // Consumed, so neither the line edit nor the combo box acts on Enter.
            event->accept();
            return true;
        }
    }
    return false;
}

}  // namespace quillmar
