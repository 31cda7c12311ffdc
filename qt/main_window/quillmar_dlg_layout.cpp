// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the main window's controls from "Skins/Main.ini", and relabelling them when the
// language is applied.
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "config/app_profile_store.h"
#include "config/language.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/main_window/flip_setting.h"
#include "desktop/main_window/key_map.h"
#include "qt/kit/accessible_role.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/skin_placement.h"
#include "qt/kit/skin_sheet.h"
#include "qt/main_window/main_dialog_resource.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar {
namespace {

// Sheet letters of the layout tables: normal, over, down, disable.
enum Sheet : int { N = 0, O = 1, D = 2, X = 3 };

constexpr const char* kSetFiles[4] = {"main_normal.jpg", "main_over.jpg", "main_down.jpg",
                                      "main_disable.jpg"};

struct ImageButtonLayout {
    int id;
    const char* key;
    int sheets[5];  // normal, hover, pressed, disabled, checked
};

constexpr ImageButtonLayout kWindowButtons[] = {
    {1, "CONTROL_OK", {N, O, D, N, N}},         {2, "CONTROL_CANCEL", {N, O, D, N, N}},
    {1005, "FUNC_PROFILES", {N, O, D, N, N}},   {1007, "FUNC_MACRO", {N, O, D, N, N}},
    {1122, "CONTROL_HELP", {N, O, D, N, N}},    {1123, "CONTROL_MINIMIZE", {N, O, D, N, N}},
    {1124, "CONTROL_CLOSE", {N, O, D, N, N}},   {1139, "CONTROL_MENU", {N, O, D, N, N}},
    {1006, "CONTROL2_APPLY", {N, O, D, X, N}},  {1121, "PELMAR_LINK", {N, O, X, N, N}},
    {1125, "LOCK_CAPS", {N, N, N, N, O}},       {1126, "LOCK_NUM", {N, N, N, N, O}},
    {1127, "LOCK_SCROLL", {N, N, N, N, O}},     {1128, "LOCK_AB", {N, N, N, N, O}},
    {1129, "FLIP_0", {N, N, N, N, X}},          {1134, "PELMAR_VER", {N, N, N, N, X}},
    {1130, "FLIP_1", {N, O, D, N, X}},          {1131, "FLIP_2", {N, O, D, N, X}},
    {1135, "FUNC_PROFILE1", {N, O, D, N, X}},   {1136, "FUNC_PROFILE2", {N, O, D, N, X}},
    {1137, "FUNC_PROFILE3", {N, O, D, N, X}},   {1138, "FUNC_DEFAULT", {N, O, D, N, X}},
    {1144, "FUNC_SWITCH", {N, O, D, N, X}},     {1147, "FUNC_REPORT1", {N, O, D, N, X}},
    {1168, "FUNC_REPORT2", {N, O, D, N, X}},    {1169, "FUNC_REPORT3", {N, O, D, N, X}},
    {1170, "FUNC_REPORT4", {N, O, D, N, X}},    {1174, "KEY_FN", {N, O, D, N, X}},
    {1219, "CONTROL_Network", {N, O, D, N, N}}, {1220, "CONTROL_Facebook", {N, O, D, N, N}},
    {1221, "CONTROL_twitter", {N, O, D, N, N}},
};

// Captions of the dialog resource, where a button shows its own text.
struct Caption {
    int id;
    const char* text;
};
constexpr Caption kCaptions[] = {
    {1, "确定"},      {2, "取消"},        {1006, "应用"},     {1007, "宏编辑..."},
    {1144, "Switch"}, {1135, "Profile1"}, {1136, "Profile2"}, {1137, "Profile3"},
};

struct LabelLayout {
    int id;
    const char* key;
    bool shown;  // with the lighting switch off
};
// The labels of the window's own around the lighting panel (the panel's labels are the panel's).
constexpr LabelLayout kLightingLabels[] = {
    {lighting_id::kUsbLabel, "CONTROL_UsbStatic", true},
    {lighting_id::kRgbLabel, "CONTROL_RGBStatic", false},
    {kIdNoProfileNotice, "CONTROL_Working", false},
};

constexpr const char* kLabelStyle =
    "QLabel { color: #C9CED8; background: transparent; font-size: 9pt; }";
constexpr const char* kNoticeStyle =
    "QLabel { color: #FF9B1F; background: transparent; font-size: 9pt; }";
constexpr const char* kEditStyle =
    "QLineEdit { color: #E8EBF0; background: #15171C; border: 1px solid #3A3F4A;"
    " border-radius: 3px; padding: 0 4px; selection-background-color: #FF8200; }"
    "QLineEdit:focus { border-color: #FF8200; }";

}  // namespace

void CQuillmarDlg::loadSheets() {
    // Nothing is decoded here: a sheet is decoded when a paint first needs it, so a start with
    // the window hidden decodes none, and the first paint only the normal and disabled looks.
    sheets_ = std::make_unique<WindowSheets>(setup_.paths.programFolder / "Skins", size());
    for (std::size_t i = 0; i < setA_.size(); ++i) {
        setA_[i] = sheets_->sheet(kSetFiles[i]);
        // Set B is the same four pictures. Nothing ever draws on a sheet, so one surface for
        // both is the same as two equal ones and costs half the memory.
        setB_[i] = sheets_->sheet(kSetFiles[i]);
    }
    arrowSheet_ = sheets_->sheet("Arrow.jpg");
    markOff_ = sheets_->sheet("main_color0.jpg");
    markOn_ = sheets_->sheet("main_color1.jpg");
}

void CQuillmarDlg::prepare(const QPixmap* sheet) {
    if (sheets_) {
        sheets_->prepare(sheet);
    }
}

CPngButton* CQuillmarDlg::addButton(int id) {
    auto* button = new CPngButton(this);
    registerControl(id, button);
    connect(button, &QAbstractButton::clicked, this, [this, id] { onCommand(id); });
    return button;
}

CPngButton* CQuillmarDlg::addImageButton(int id, std::string_view key, int n, int o, int d, int x,
                                         int c) {
    CPngButton* button = addButton(id);
    auto sheet = [this](int s) { return setA_[static_cast<std::size_t>(s)]; };
    const SkinRect r = placeImageButton(*button, skinFile(), kButtonInfoSection, key, sheet(n),
                                        sheet(o), sheet(d), sheet(x), sheet(c));
    if (r.x == 1 && r.y == 1) {
        // A missing skin key: nothing enables the button again (a keyboard job's end neither).
        widgets_->markUnplaced(id);
    }
    return button;
}

void CQuillmarDlg::layOutKeys() {
    const auto& gIds = gKeyIds();
    for (std::size_t n = 0; n < gIds.size(); ++n) {
        const std::string key = gKeySkinKey(static_cast<int>(n) + 1);
        keyButtons_.push_back(addImageButton(gIds[n], key, N, O, D, N, X));
    }
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        keyButtons_.push_back(
            addImageButton(entry.controlId, keySkinKey(entry.code), N, O, D, N, X));
    }
    // The D keys have no skin key: their places are the window's own.
    for (int i = 0; i < kDKeyCount; ++i) {
        const ResourceRect& r = kDKeyRects[static_cast<std::size_t>(i)];
        CPngButton* button = addButton(kFirstDKeyId + i);
        button->setGeometry(r.x, r.y, r.w, r.h);
        button->setSheets(r.x, r.y, setA_[N], setA_[O], setA_[D], setA_[N], setA_[X], true);
        button->setEnabled(false);
        keyButtons_.push_back(button);
    }
    CPngButton* hidden = addButton(kHiddenKeyId);
    hidden->setEnabled(false);
    hidden->hide();
}

void CQuillmarDlg::setButtonTextStyle(int id, unsigned format, int pointSize) {
    if (auto* button = controlAs<CPngButton>(id); button != nullptr) {
        button->setTextStyle(true, pointSize, QString::fromUtf8(kButtonFace.data()), kColourNormal,
                             kColourHover, kColourPressed, kColourDisabled, kColourChecked, format);
    }
}

void CQuillmarDlg::layOutWindowControls() {
    for (const ImageButtonLayout& entry : kWindowButtons) {
        addImageButton(entry.id, entry.key, entry.sheets[0], entry.sheets[1], entry.sheets[2],
                       entry.sheets[3], entry.sheets[4]);
    }
    keyButtons_.push_back(controlAs<CPngButton>(kFnKeyId));
    // The window draws the keys' frames (the lighting preview changes most of them 20 times a
    // second): one paint instead of a paint per key.
    for (CPngButton* key : keyButtons_) {
        key->setFramePaintedByWindow(true);
    }
    // The selected profile and report rate are heard as checked by a screen reader.
    for (const int id :
         {kIdProfile1, kIdProfile2, kIdProfile3, kIdReport1, kIdReport2, kIdReport3, kIdReport4}) {
        controlAs<CPngButton>(id)->exposeCheckedState(true);
    }
    for (const Caption& caption : kCaptions) {
        if (QWidget* button = control(caption.id); button != nullptr) {
            static_cast<CPngButton*>(button)->setText(QString::fromUtf8(caption.text));
        }
    }
    // Hidden buttons of the resource.
    for (const int id : {kIdTest, kIdDynamicMenu}) {
        CPngButton* button = addButton(id);
        button->hide();
    }
    controlAs<CPngButton>(kIdSwitch)->hide();

    auto* link = controlAs<CPngButton>(kIdLink);
    link->setTooltip(qText(linkTarget_), true);
    setButtonTextStyle(kIdProfiles, kTextBottom | kTextSingleLine, 10);
    controlAs<CPngButton>(kIdProfiles)->setTextInsets(12, 0, 0, -8);
    controlAs<CPngButton>(kIdHelp)->setTooltip(qText(text("MAIN_HELP_PROMPT")), true);
    controlAs<CPngButton>(kIdClose)->setTooltip(qText(text("MAIN_CLOSE_PROMPT")), true);
    controlAs<CPngButton>(kIdMinimize)->setTooltip(qText(text("MAIN_MINIMIZE_PROMPT")), true);
    controlAs<CPngButton>(kIdMenu)->setTooltip(qText(text("MAIN_MENU_PROMPT")), true);
    setSettingsDirty(settingsDirty());

    // The layer switches, their arrows and the layer indicator.
    for (const int id : {kIdLeftArrow, kIdRightArrow}) {
        CPngButton* arrow = addButton(id);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        arrow->hide();
    }
    controlAs<CPngButton>(kIdFlip1)->setPaintCallback(
        [this](CPngButton& button, bool /*normal*/) { onFlipPainted(button, true); });
    controlAs<CPngButton>(kIdFlip2)->setPaintCallback(
        [this](CPngButton& button, bool /*normal*/) { onFlipPainted(button, false); });
    controlAs<CPngButton>(kIdFlip0)->setEnabled(false);
    // Indicators show a state; they are not buttons to press or to reach with Tab, nor buttons
    // to a screen reader.
    for (const int id : {kIdLockCaps, kIdLockNum, kIdLockScroll, kIdLockAb, kIdFlip0, kIdVersion}) {
        if (QWidget* indicator = control(id); indicator != nullptr) {
            indicator->setEnabled(false);
            indicator->setFocusPolicy(Qt::NoFocus);
            setAccessibleKind(*indicator, AccessibleKind::Decoration);
        }
    }
    controller_->keyMap().applyFlip();
    // Repaint chains of buttons whose pictures overlap: the layer indicator repaints the keys of
    // its layer, F5 and the two switches; "AB" the G keys; Enter the key "]}".
    controlAs<CPngButton>(kIdFlip0)->setPaintCallback([this](CPngButton&, bool) {
        std::vector<int> ids;
        const int first = flipState() == 0 ? 1010 : kFirstDKeyId;
        const int count = flipState() == 0 ? 4 : kDKeyCount;
        for (int i = 0; i < count; ++i) {
            ids.push_back(first + i);
        }
        ids.insert(ids.end(), {1014, kIdFlip1, kIdFlip2});
        for (const int id : ids) {
            if (QWidget* button = control(id); button != nullptr) {
                button->update();
            }
        }
    });
    controlAs<CPngButton>(kIdLockAb)->setPaintCallback([this](CPngButton&, bool) {
        for (const int id : gKeyIds()) {
            if (QWidget* key = control(id); key != nullptr) {
                key->update();
            }
        }
    });
    controlAs<CPngButton>(1070)->setPaintCallback([this](CPngButton&, bool) {
        if (QWidget* key = control(1055); key != nullptr) {
            key->update();
        }
    });

    // The version label: no text, drawn disabled.
    auto* version = controlAs<CPngButton>(kIdVersion);
    version->setText(QString());
    version->setTextStyle(true, 8, QString::fromUtf8(kVersionFace.data()), kColourNormal,
                          kColourHover, kColourPressed, kColourDisabled, kColourChecked,
                          kTextVCenter | kTextSingleLine);
    version->setEnabled(false);

    // The Switch button of the key-marking mode (off at start).
    setButtonTextStyle(kIdSwitch, kTextVCenter | kTextSingleLine, 10);
    controller_->keyMap().setMarkMode(false);
    // The profile manager's button shows the default profile caption.
    controlAs<CPngButton>(kIdProfiles)->setText(qText(text("DEFAULT_PROFILE_NAME")));

    // The colour value edits: digits only, at most 255.
    int channel = 0;
    for (const auto& [id, key] : {std::pair{lighting_id::kColourEditRed, "COLOR_R"},
                                  std::pair{lighting_id::kColourEditGreen, "COLOR_G"},
                                  std::pair{lighting_id::kColourEditBlue, "COLOR_B"}}) {
        auto* edit = new QLineEdit(this);
        registerControl(id, edit);
        placeControl(*edit, skinFile(), kButtonInfoSection, key);
        edit->setValidator(new QIntValidator(0, 999, edit));
        edit->setStyleSheet(QString::fromUtf8(kEditStyle));
        edit->setText(QStringLiteral("0"));
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& value) {
            const ColourEditValue clamped =
                LightingPanelController::onColourEdited(value.toStdString());
            if (qText(clamped.text) != value) {
                edit->setText(qText(clamped.text));
                edit->setModified(true);  // still the user's value
            }
        });
        // The value is done (Enter, or the focus left): it sets the colour being edited.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, channel] {
            if (hasController() && edit->isModified()) {
                edit->setModified(false);
                lighting().onColourValueDone(channel, edit->text().toStdString());
            }
        });
        edit->setEnabled(false);  // until a colour is being edited
        ++channel;
    }
}

void CQuillmarDlg::layOutLightingLabels() {
    for (const LabelLayout& entry : kLightingLabels) {
        auto* label = new QLabel(this);
        registerControl(entry.id, label);
        placeControl(*label, skinFile(), kButtonInfoSection, entry.key);
        label->setStyleSheet(
            QString::fromUtf8(entry.id == kIdNoProfileNotice ? kNoticeStyle : kLabelStyle));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setVisible(entry.shown);
    }
    controlAs<QLabel>(kIdNoProfileNotice)->setWordWrap(true);
    controlAs<QLabel>(kIdNoProfileNotice)->setText(qText(text("MAIN_NO_PROFILE_NOTICE")));
    controlAs<QLabel>(lighting_id::kUsbLabel)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The status note: hidden until an action has something to say.
    auto* note = new QLabel(this);
    registerControl(kIdStatusNote, note);
    placeControl(*note, skinFile(), kButtonInfoSection, "CONTROL_StatusNote");
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    note->setAttribute(Qt::WA_TranslucentBackground, true);
    note->setVisible(false);

    // The busy indicator shows its first frame and is hidden.
    const auto skins = setup_.paths.programFolder / "Skins";
    auto* busy = new QLabel(this);
    registerControl(kIdBusy, busy);
    placeControl(*busy, skinFile(), kButtonInfoSection, "CONTROL_JDTStatic");
    busy->setPixmap(QPixmap::fromImage(loadPictureFile(skins / "jdt1.bmp")));
    busy->hide();
}

void CQuillmarDlg::onFlipPainted(CPngButton& button, bool left) {
    const bool hovered = button.currentLook() == CPngButton::Look::Hover;
    bool& shown = left ? leftArrowShown_ : rightArrowShown_;
    if (!hovered) {
        shown = false;
        return;
    }
    // The arrows show the layer from the start; a hover shows them again as they stand.
    const FlipLayout layout = flipLayout(flipState());
    showFlipArrows(layout.leftArrowPicture, layout.rightArrowPicture);
    shown = true;
}

void CQuillmarDlg::showFlipArrows(const std::string& leftPicture, const std::string& rightPicture) {
    const std::pair<int, const std::string*> arrows[] = {{kIdLeftArrow, &leftPicture},
                                                         {kIdRightArrow, &rightPicture}};
    for (const auto& [id, picture] : arrows) {
        auto* arrow = controlAs<CPngButton>(id);
        if (arrow == nullptr || arrowSheet_ == nullptr) {
            continue;  // not laid out yet: the layout shows them
        }
        const std::string place = id == kIdLeftArrow ? "LEFT_ARROW" : "RIGHT_ARROW";
        placeImageButtonFrom(*arrow, skinFile(), kButtonInfoSection, place, kButtonInfo2Section,
                             *picture, arrowSheet_);
        arrow->setAccessibleDescription(qText(*picture));
        arrow->show();
    }
}

void CQuillmarDlg::applyLanguage(int index) {
    setWindowTitle(qText(text("MAIN_CAPTION", index)));
    if (about_) {
        about_->onLanguage(index);
    }
    // Tooltips are dropped and set again in the new language.
    const std::pair<int, const char*> tooltips[] = {{kIdMinimize, "MAIN_MINIMIZE_PROMPT"},
                                                    {kIdMenu, "MAIN_MENU_PROMPT"},
                                                    {kIdClose, "MAIN_CLOSE_PROMPT"},
                                                    {kIdHelp, "MAIN_HELP_PROMPT"}};
    for (const auto& [id, key] : tooltips) {
        if (auto* button = controlAs<CPngButton>(id); button != nullptr) {
            button->dropTooltip();
            button->setTooltip(qText(text(key, index)), true);
        }
    }
    if (auto* rgb = controlAs<QLabel>(lighting_id::kRgbLabel); rgb != nullptr) {
        rgb->setText(QStringLiteral("RGB"));
    }
    if (auto* usb = controlAs<QLabel>(lighting_id::kUsbLabel); usb != nullptr) {
        usb->setText(qText(lightText("Usb")));
    }
    const std::pair<int, const char*> buttonTexts[] = {
        {kIdProfile1, "PROFILE_1"},           {kIdProfile2, "PROFILE_2"},
        {kIdProfile3, "PROFILE_3"},           {kIdMacro, "PROFILE_MACRO"},
        {kIdDefault, "PROFILE_DEFAULT"},      {IDOK_CONTROL, "PROFILE_OK"},
        {IDCANCEL_CONTROL, "PROFILE_CANCLE"}, {kIdApply, "PROFILE_APPLY"},
    };
    for (const auto& [id, key] : buttonTexts) {
        if (auto* button = controlAs<CPngButton>(id); button != nullptr) {
            button->setText(qText(text(key, index)));
            setButtonTextStyle(id, kTextCentred, 10);
        }
    }
    // The texts this window sets itself: the profile manager's caption and tooltip, the notice,
    // the report rates, the Switch text and the key descriptions.
    if (auto* profiles = controlAs<CPngButton>(kIdProfiles); profiles != nullptr) {
        const std::string caption = text("DEFAULT_PROFILE_NAME", index);
        profiles->setText(qText(caption));
        profiles->dropTooltip();
        profiles->setTooltip(qText(text("PROFILE_TIP", index) + caption), true);
    }
    if (auto* notice = controlAs<QLabel>(kIdNoProfileNotice); notice != nullptr) {
        notice->setText(qText(text("MAIN_NO_PROFILE_NOTICE", index)));
    }
    const char* rateKeys[] = {"MAIN_REPORT_RATE_1", "MAIN_REPORT_RATE_2", "MAIN_REPORT_RATE_3",
                              "MAIN_REPORT_RATE_4"};
    for (int rate = 0; rate < 4; ++rate) {
        if (auto* button = controlAs<CPngButton>(reportRateButton(rate)); button != nullptr) {
            button->dropTooltip();
            button->setTooltip(qText(text(rateKeys[rate], index)), true);
        }
    }
    if (controller_) {
        controller_->keyMap().setMarkMode(controller_->keyMap().markMode());
        controller_->keyMap().refreshKeyDisplay();
    }
    applyAccessibleNames(index);
    // The lighting panel's texts and names (its own texts, section "LIGHT").
    lightingWidgets_->applyLanguage();
}

}  // namespace quillmar
