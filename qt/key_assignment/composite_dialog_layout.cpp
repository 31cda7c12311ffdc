// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the key-assignment dialog's controls from "Skins/Composite.ini", showing its pages, and
// relabelling everything when the language is applied.
#include <QAbstractItemView>
#include <QSignalBlocker>
#include <algorithm>

#include "config/language.h"
#include "desktop/key_assignment/composite_ids.h"
#include "desktop/key_assignment/key_assignment_apply.h"
#include "keys/function_keys.h"
#include "keys/key_code_table.h"
#include "keys/key_names.h"
#include "keys/media_keys.h"
#include "keys/mouse_actions.h"
#include "qt/key_assignment/composite_dialog.h"
#include "qt/key_assignment/composite_style.h"
#include "qt/kit/accessible_role.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/skin_placement.h"

namespace quillmar {
namespace {

// Pairs a control id with the key of its entry in the skin's button section. kPictureButtons below
// is the one list that buildControls creates from and that applySurfaces places and enables.
struct PictureButton {
    int id;
    const char* skinKey;
};

// In creation order, which is also the order they are drawn in: the panel first, under the page.
constexpr PictureButton kPictureButtons[] = {
    {kIdPagePanel, "CONTROL_MASK"},        {kIdTitle, "CONTROL_TITLE"},
    {kIdPageSingleKey, "CONTROL_KEY"},     {kIdPageMacro, "CONTROL_MACRO"},
    {kIdPageMedia, "CONTROL_MEDIA"},       {kIdPageFunction, "CONTROL_FUNCTION"},
    {kIdClear, "CONTROL_CLEAR"},           {kIdScreenKeyboard, "CONTROL_OSK"},
    {kIdCompositeOk, "CONTROL_OK"},        {kIdCompositeCancel, "CONTROL_CANCEL"},
    {kIdCompositeApply, "CONTROL2_APPLY"},
};

// Buttons that macro-only mode draws from the "macro2" sheets.
bool macroOnlyLook(int id) {
    // True for the single-key, media and function page buttons, the title and Clear. applySurfaces
    // asks this only when the assignment is macro-only. It tests Clear before this, so Clear keeps
    // the key page's pictures either way.
    return id == kIdPageSingleKey || id == kIdPageMedia || id == kIdPageFunction ||
           id == kIdTitle || id == kIdClear;
}

// Maps the shown page to the sheet look its pictures come from. SingleKey falls through to the
// single-key look, and so does any value outside the four cases.
CompositeLook lookOf(AssignmentPage page) {
    switch (page) {
        case AssignmentPage::Macro:
            return CompositeLook::Macro;
        case AssignmentPage::Media:
            return CompositeLook::Media;
        case AssignmentPage::Function:
            return CompositeLook::Function;
        case AssignmentPage::SingleKey:
            break;
    }
    return CompositeLook::SingleKey;
}

// Gives the language key of the page's name, which becomes the panel's accessible name. Like
// lookOf, it falls back to the single-key entry.
const char* pageTextKey(AssignmentPage page) {
    switch (page) {
        case AssignmentPage::Macro:
            return "MACRO_SETTING";
        case AssignmentPage::Media:
            return "MULTI_MEDIA";
        case AssignmentPage::Function:
            return "FUNCTION_KEY";
        case AssignmentPage::SingleKey:
            break;
    }
    return "SINGLE_KEY";
}

// Fills or relabels a list without the change reaching connected slots. When the count already
// matches, the items are only renamed in place; otherwise the list is rebuilt. A null combo is
// ignored.
void fillCombo(QComboBox* combo, const std::vector<std::string>& names, int current) {
    if (combo == nullptr) {
        return;
    }
    // Blocks the combo's signals for the whole function, so clear, addItem and setCurrentIndex
    // notify nothing.
    const QSignalBlocker block(combo);
    // Example: after a language switch, the media list already holds as many items as kMediaKeys.
    // It takes the else branch and only gets new texts.
    if (combo->count() != static_cast<int>(names.size())) {
        combo->clear();
        for (const std::string& name : names) {
            combo->addItem(qText(name));
        }
    } else {
        for (std::size_t i = 0; i < names.size(); ++i) {
            combo->setItemText(static_cast<int>(i), qText(names[i]));
        }
    }
    // A current of -1 leaves the list with no selection. fillLists passes -1 for a captured key
    // that is not in the key list.
    combo->setCurrentIndex(current);
}

}  // namespace

// Each picture button is registered under its id and keeps its skin key in the "skinKey" property.
// It takes focus by tab and by click until buildControls removes that from the panel and the
// title.
CPngButton* Quillmar_DlgComposite::addPictureButton(int id, const char* skinKey) {
    auto* button = new CPngButton(this);
    registerControl(id, button);
    button->setProperty("skinKey", QString::fromLatin1(skinKey));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Creates every control once. The panel comes first so that it lies under the rest, and the tab
// chain comes last, once all controls exist. This must run before applySurfaces, showPage or
// onLanguage, which dereference these controls without checks.
void Quillmar_DlgComposite::buildControls() {
    const std::filesystem::path& skin = skinFile();
    for (const PictureButton& entry : kPictureButtons) {
        CPngButton* button = addPictureButton(entry.id, entry.skinKey);
        // The panel and the title are pictures, not buttons, so they are kept out of the tab
        // chain.
        if (entry.id == kIdPagePanel || entry.id == kIdTitle) {
            button->setFocusPolicy(Qt::NoFocus);
        }
        if (entry.id == kIdTitle) {
            // The title is drawn in the current language on the title picture, which is never
            // enabled: its disabled colour is the title colour.
            button->setTextStyle(true, 12, QString::fromLatin1(kCompositeFace), 0xE4E4E4, 0xE4E4E4,
                                 0xE4E4E4, 0xE4E4E4, 0xE4E4E4,
                                 kTextLeft | kTextVCenter | kTextSingleLine);
            // A 4-pixel left inset keeps the title text off the picture's edge.
            button->setTextInsets(4, 0, 0, 0);
        } else if (entry.id != kIdPagePanel && entry.id != kIdClear &&
                   entry.id != kIdScreenKeyboard) {
            // The panel, Clear and the screen-keyboard button get no text style because they carry
            // no caption. Clear and the screen-keyboard button are described by the tooltips set
            // in onLanguage.
            setCompositeTextStyle(*button);
        }
        // The panel lies under the page; everything else is drawn over it. Neither it nor the
        // title is a button to a screen reader: the panel is a picture, the title a label.
        if (entry.id == kIdPagePanel) {
            // Lowered so that the page's controls, created later, are drawn on top of it.
            button->lower();
            setAccessibleKind(*button, AccessibleKind::Decoration);
        } else if (entry.id == kIdTitle) {
            setAccessibleKind(*button, AccessibleKind::Label);
        }
    }
    // Gives each page button the page it stands for and routes its click to onPageButton with that
    // page.
    auto page = [this](int id, AssignmentPage target) {
        // The page buttons are heard as page tabs, the page shown as the selected one.
        controlAs<CPngButton>(id)->exposeCheckedState(true);
        setAccessibleKind(*controlAs<CPngButton>(id), AccessibleKind::PageTab);
        connect(controlAs<CPngButton>(id), &QAbstractButton::clicked, this,
                [this, target] { onPageButton(target); });
    };
    page(kIdPageSingleKey, AssignmentPage::SingleKey);
    page(kIdPageMacro, AssignmentPage::Macro);
    page(kIdPageMedia, AssignmentPage::Media);
    page(kIdPageFunction, AssignmentPage::Function);
    connect(controlAs<CPngButton>(kIdClear), &QAbstractButton::clicked, this,
            [this] { onClear(); });
    connect(controlAs<CPngButton>(kIdScreenKeyboard), &QAbstractButton::clicked, this,
            [this] { onScreenKeyboard(); });
    connect(controlAs<CPngButton>(kIdCompositeOk), &QAbstractButton::clicked, this,
            [this] { accept(); });
    connect(controlAs<CPngButton>(kIdCompositeCancel), &QAbstractButton::clicked, this,
            [this] { reject(); });
    connect(controlAs<CPngButton>(kIdCompositeApply), &QAbstractButton::clicked, this,
            [this] { applyChanges(); });

    // Single-key page.
    makeCompositeLabel(*this, kIdSingleKeyPrompt, "TISHI_SINGLE_STATIC", 10.8, skin);
    // Read-only: the key comes from the dialog's key events, never from typing into the box.
    auto* keyBox = new QLineEdit(this);
    registerControl(kIdKeyBox, keyBox);
    keyBox->setReadOnly(true);
    keyBox->setAlignment(Qt::AlignCenter);
    keyBox->setFont(compositeFont(18));
    keyBox->setStyleSheet(QString::fromLatin1(kCompositeKeyBoxStyle));
    placeControl(*keyBox, skin, kButtonInfoSection, "FUNC_KEY_INPUT");
    // Clicking either mode box calls onMode. refreshSingleKey then checks exactly one of the two,
    // so they behave as a pair.
    auto addCheck = [&](int id, const char* key, SingleKeyMode mode) {
        auto* check = new QCheckBox(this);
        registerControl(id, check);
        check->setStyleSheet(QString::fromLatin1(kCompositeCheckStyle));
        placeControl(*check, skin, kButtonInfoSection, key);
        connect(check, &QCheckBox::clicked, this, [this, mode] { onMode(mode); });
    };
    addCheck(kIdKeyboardMode, "FUNC_KEY_RADIO_KB", SingleKeyMode::Keyboard);
    makeCompositeLabel(*this, kIdKeyboardModeLabel, "FUNC_KEY_RADIO_KB_STATIC", 9, skin);
    addCheck(kIdMouseMode, "FUNC_KEY_RADIO_MOU", SingleKeyMode::Mouse);
    makeCompositeLabel(*this, kIdMouseModeLabel, "FUNC_KEY_RADIO_MOU_STATIC", 9, skin);
    // Shared builder for the four lists. choose applies the picked entry to the session's
    // assignment and returns whether it was taken.
    auto addList = [&](int id, const char* key, auto choose) {
        auto* combo = new QComboBox(this);
        registerControl(id, combo);
        combo->setFont(compositeFont(12));
        combo->setStyleSheet(QString::fromLatin1(kCompositeComboStyle));
        combo->setMaxVisibleItems(12);
        placeControl(*combo, skin, kButtonInfoSection, key);
        // activated is emitted only for a user's choice, not for the setCurrentIndex calls in
        // fillCombo and refreshSingleKey. Refreshing the lists therefore never feeds back into the
        // assignment.
        connect(combo, &QComboBox::activated, this, [this, choose](int entry) {
            // A negative entry means nothing is selected. The controls and Apply are redrawn only
            // when the assignment accepted the entry.
            if (entry >= 0 && choose(session_.assignment(), entry)) {
                refreshSingleKey();
                refreshApply();
            }
        });
    };
    addList(kIdMouseList, "FUNC_KEY_COMBO_MOU",
            [](KeyAssignment& a, int entry) { return a.chooseMouseEntry(entry); });
    makeCompositeLabel(*this, kIdKeyListLabel, "FUNC_KEY_LIST_STATIC", 9, skin);
    addList(kIdKeyList, "FUNC_KEY_LIST",
            [](KeyAssignment& a, int entry) { return a.chooseListKey(entry); });
    auto* note = makeCompositeLabel(*this, kIdCaptureNote, "TISHI_CAPTURE_NOTE", 9, skin);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Media and function pages.
    makeCompositeLabel(*this, kIdMediaPrompt, "MEDIA_SETTING_TISHI", 10.8, skin);
    addList(kIdMediaList, "FUNC_MEDIA_SELECT",
            [](KeyAssignment& a, int entry) { return a.chooseMediaEntry(entry); });
    makeCompositeLabel(*this, kIdFunctionPrompt, "FUNCTION_KEY_SETTING_TISHI", 10.8, skin);
    addList(kIdFunctionList, "FUNC_FUNCTION_SELECT",
            [](KeyAssignment& a, int entry) { return a.chooseFunctionEntry(entry); });

    // Macro page.
    makeCompositeLabel(*this, kIdMacroPrompt, "MARCO_NAME_SETTING", 10.8, skin);
    // The hooks connect the macro page to the dialog. Edits refresh Apply; a picked macro is
    // passed to the session; timestamps come from the dialog's clock; keysUse forwards an
    // identifier to the context's snapshot.
    CompositeMacroPage::Hooks hooks;
    hooks.changed = [this] { refreshApply(); };
    hooks.picked = [this] {
        session_.pickMacro();
        refreshApply();
    };
    hooks.now = [this] { return nowMs(); };
    hooks.keysUse = [this](std::uint16_t identifier) {
        return context_.snapshot.keysUse(identifier);
    };
    hooks.prompter = &prompter_;
    hooks.deferredPrompter = &cellPrompter_;
    // The page is built on the session's macro editor, so both work on the same macro state.
    // applySurfaces and showPage use macroPage_, so it has to be created here first.
    macroPage_ = std::make_unique<CompositeMacroPage>(*this, session_.macroEditor(), hooks);
    macroPage_->build(skin);

    auto* prompt = makeCompositeLabel(*this, kIdDialogPrompt, "KEY_SETTING", 10.8, skin);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Reading order for the keyboard: pages, the page's controls, the dialog's buttons.
    for (int id : {kIdCompositeOk, kIdCompositeCancel, kIdCompositeApply}) {
        // Raised above the labels and macro controls created after them, so the dialog's buttons
        // stay on top where skin rectangles overlap.
        controlAs<CPngButton>(id)->raise();
    }
    QWidget* previous = nullptr;
    // Keyboard focus moves through the controls in this list's order.
    for (int id : {kIdPageSingleKey, kIdPageMacro,  kIdPageMedia,      kIdPageFunction,
                   kIdKeyBox,        kIdClear,      kIdScreenKeyboard, kIdKeyboardMode,
                   kIdMouseMode,     kIdMouseList,  kIdKeyList,        kIdMediaList,
                   kIdFunctionList,  kIdMacroList,  kIdMacroAdd,       kIdMacroDelete,
                   kIdRecord,        kIdActionList, kIdRowDelete,      kIdRowClear,
                   kIdRowToTop,      kIdRowUp,      kIdRowDown,        kIdRowToBottom,
                   kIdRecordDelays,  kIdCycles,     kIdCompositeOk,    kIdCompositeCancel,
                   kIdCompositeApply}) {
        QWidget* widget = control(id);
        if (previous != nullptr && widget != nullptr) {
            setTabOrder(previous, widget);
        }
        // previous only moves on over controls that exist. Example: if kIdClear had no control,
        // kIdKeyBox would be chained straight to kIdScreenKeyboard.
        previous = widget != nullptr ? widget : previous;
    }
}

// Builds the texts of the mouse, media, function and key lists in the current language and selects
// the assignment's entries. fillCombo keeps the existing items when the counts match.
void Quillmar_DlgComposite::fillLists() {
    const KeyAssignment& a = session_.assignment();
    std::vector<std::string> names;
    for (const MouseAction& action : kMouseActions) {
        names.push_back(text(action.languageKey));
    }
    fillCombo(controlAs<QComboBox>(kIdMouseList), names, a.mouseEntry());
    names.clear();
    for (const MediaKey& media : kMediaKeys) {
        names.push_back(keyName(media.code));
    }
    fillCombo(controlAs<QComboBox>(kIdMediaList), names, a.mediaEntry());
    names.clear();
    for (int position = 0; position < kFunctionKeyCount; ++position) {
        names.push_back(functionKeyName(position));
    }
    fillCombo(controlAs<QComboBox>(kIdFunctionList), names, a.functionEntry());
    names.clear();
    for (int listIndex = 0; listIndex < kAssignableKeyCount; ++listIndex) {
        names.push_back(listEntryName(listIndex));
    }
    // listIndexOf gives the captured key's position in the key list. A result of
    // kAssignableKeyCount or more means the key is not listed, and the list then shows no
    // selection, as it also does in mouse mode.
    const std::uint16_t listed = listIndexOf(a.capturedKey());
    fillCombo(controlAs<QComboBox>(kIdKeyList), names,
              a.mode() == SingleKeyMode::Keyboard && listed < kAssignableKeyCount ? listed : -1);
}

// Gives every picture button its pictures and its enabled state from the current assignment.
// showPage calls it on each page change.
void Quillmar_DlgComposite::applySurfaces() {
    const KeyAssignment& a = session_.assignment();
    // sheets_ starts as nullptr and must point at the loaded sheets before this runs.
    const CompositeSurfaces page = compositeSurfaces(*sheets_, lookOf(a.page()));
    const CompositeSurfaces macroOnly = compositeSurfaces(*sheets_, CompositeLook::MacroOnly);
    const CompositeSurfaces keyPage = compositeSurfaces(*sheets_, CompositeLook::SingleKey);
    for (const PictureButton& entry : kPictureButtons) {
        auto* button = controlAs<CPngButton>(entry.id);
        // Clear keeps the look of the key page, whose pictures draw it.
        const CompositeSurfaces& s = entry.id == kIdClear                       ? keyPage
                                     : a.macroOnly() && macroOnlyLook(entry.id) ? macroOnly
                                                                                : page;
        const SkinRect rect =
            placeImageButton(*button, skinFile(), kButtonInfoSection, entry.skinKey, s.normal,
                             s.hover, s.pressed, s.disabled, s.checked);
        // A rectangle at (1, 1) is read as the skin lacking the key, and such a button is never
        // enabled.
        const bool unplaced = rect.x == 1 && rect.y == 1;
        // The find keeps unplaced_ free of duplicates, although applySurfaces runs again on each
        // page change.
        if (unplaced && std::find(unplaced_.begin(), unplaced_.end(), button) == unplaced_.end()) {
            unplaced_.push_back(button);
        }
        // Starts from whether the button was placed; each case below can only narrow that.
        bool enabled = !unplaced;
        switch (entry.id) {
            case kIdPagePanel:
            case kIdTitle:
                enabled = false;
                break;
            case kIdPageSingleKey:
                enabled = enabled && a.pageButtonEnabled(AssignmentPage::SingleKey);
                break;
            case kIdPageMacro:
                enabled = enabled && a.pageButtonEnabled(AssignmentPage::Macro);
                break;
            case kIdPageMedia:
                enabled = enabled && a.pageButtonEnabled(AssignmentPage::Media);
                break;
            case kIdPageFunction:
                enabled = enabled && a.pageButtonEnabled(AssignmentPage::Function);
                break;
            case kIdClear:
                enabled = enabled && a.clearEnabled();
                break;
            case kIdScreenKeyboard:
                enabled = enabled && !screenKeyboard_.isEmpty();
                break;
            case kIdCompositeApply:
                // Apply is enabled only while the session holds unapplied changes. OK follows the
                // session's own rule.
                enabled = enabled && session_.modified();
                break;
            case kIdCompositeOk:
                enabled = enabled && session_.okEnabled();
                break;
            default:
                break;
        }
        button->setEnabled(enabled);
    }
    // The macro page's buttons always use the macro sheets, whichever page is shown.
    macroPage_->setSurfaces(compositeSurfaces(*sheets_, CompositeLook::Macro));
}

// Shows the assignment's current page in this order: pictures and enabled states, then which
// controls are visible, the checked page button, the panel's name, the values, and finally the
// focus.
void Quillmar_DlgComposite::showPage() {
    const KeyAssignment& a = session_.assignment();
    const AssignmentPage page = a.page();
    applySurfaces();
    const bool single = page == AssignmentPage::SingleKey;
    for (int id : {kIdKeyBox, kIdKeyboardModeLabel, kIdMouseModeLabel, kIdKeyboardMode,
                   kIdMouseMode, kIdMouseList, kIdSingleKeyPrompt, kIdKeyList, kIdKeyListLabel,
                   kIdCaptureNote, kIdScreenKeyboard}) {
        // These controls belong to the single-key page only and are hidden on the other three.
        control(id)->setVisible(single);
    }
    // Clear gives the key its own function back from the media and function pages too; on the
    // macro page its place is the Record button's.
    control(kIdClear)->setVisible(page != AssignmentPage::Macro);
    control(kIdMediaPrompt)->setVisible(page == AssignmentPage::Media);
    control(kIdMediaList)->setVisible(page == AssignmentPage::Media);
    control(kIdFunctionPrompt)->setVisible(page == AssignmentPage::Function);
    control(kIdFunctionList)->setVisible(page == AssignmentPage::Function);
    control(kIdMacroPrompt)->setVisible(page == AssignmentPage::Macro);
    macroPage_->setShown(page == AssignmentPage::Macro);
    for (const auto& [id, shown] : {std::pair{kIdPageSingleKey, AssignmentPage::SingleKey},
                                    std::pair{kIdPageMacro, AssignmentPage::Macro},
                                    std::pair{kIdPageMedia, AssignmentPage::Media},
                                    std::pair{kIdPageFunction, AssignmentPage::Function}}) {
        controlAs<CPngButton>(id)->setChecked(page == shown, true);
    }
    // The panel's accessible name follows the page, so a screen reader can tell which page is
    // open.
    controlAs<CPngButton>(kIdPagePanel)->setAccessibleName(qText(text(pageTextKey(page))));
    refreshSingleKey();
    macroPage_->refresh();
    switch (page) {
        case AssignmentPage::SingleKey:
            // In keyboard mode the focus goes to the key box, where keys are captured; in mouse
            // mode it goes to the mouse list.
            control(a.mode() == SingleKeyMode::Keyboard ? kIdKeyBox : kIdMouseList)->setFocus();
            break;
        case AssignmentPage::Media:
            control(kIdMediaList)->setFocus();
            break;
        case AssignmentPage::Function:
            control(kIdFunctionList)->setFocus();
            break;
        case AssignmentPage::Macro:
            control(kIdMacroList)->setFocus();
            break;
    }
}

// Brings the single-key controls and all four list selections in line with the assignment and the
// capture state. Signals are blocked throughout, so nothing here changes the assignment.
void Quillmar_DlgComposite::refreshSingleKey() {
    const KeyAssignment& a = session_.assignment();
    const bool keyboard = a.mode() == SingleKeyMode::Keyboard;
    auto* keyBox = controlAs<QLineEdit>(kIdKeyBox);
    // Armed, the box is empty and framed while it waits for the key; the prompt above it says
    // how to ask for a key, or that the next key is taken.
    const bool armed = session_.captureArmed();
    // The box shows the captured key's name only in keyboard mode while capture is not armed;
    // otherwise it is empty.
    keyBox->setText(keyboard && !armed ? qText(a.capturedKeyName()) : QString());
    keyBox->setEnabled(keyboard);
    if (auto* prompt = controlAs<QLabel>(kIdSingleKeyPrompt); prompt != nullptr) {
        prompt->setText(
            qText(text(keyboard ? captureStateKey(armed) : "SINGLE_STATIC", languageIndex_)));
    }
    // The "armed" property drives a style sheet selector. Qt does not re-evaluate the sheet when a
    // property changes, so unpolish and polish redraw the frame. This is done only when the value
    // actually changes.
    if (keyBox->property("armed").toBool() != armed) {
        keyBox->setProperty("armed", armed);
        keyBox->style()->unpolish(keyBox);
        keyBox->style()->polish(keyBox);
    }
    // Joins the capture-state text and the capture note with one space, so a screen reader hears
    // both.
    keyBox->setAccessibleDescription(qText(text(captureStateKey(armed), languageIndex_)) +
                                     QLatin1Char(' ') +
                                     qText(text(kCaptureNoteKey, languageIndex_)));
    for (const auto& [id, checked] :
         {std::pair{kIdKeyboardMode, keyboard}, std::pair{kIdMouseMode, !keyboard}}) {
        auto* check = controlAs<QCheckBox>(id);
        const QSignalBlocker block(check);
        check->setChecked(checked);
    }
    auto select = [this](int id, int entry, bool enabled) {
        auto* combo = controlAs<QComboBox>(id);
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(entry);
        combo->setEnabled(enabled);
    };
    select(kIdMouseList, a.mouseEntry(), !keyboard);
    const std::uint16_t listed = listIndexOf(a.capturedKey());
    // The same rule as in fillLists applies: a key outside the list, or mouse mode, leaves no
    // selection. The key list can be used only in keyboard mode.
    select(kIdKeyList, keyboard && listed < kAssignableKeyCount ? listed : -1, keyboard);
    // The media and function lists stay enabled; showPage decides whether they are seen.
    select(kIdMediaList, a.mediaEntry(), true);
    select(kIdFunctionList, a.functionEntry(), true);
}

// Stores the index so that later calls to refreshSingleKey use the same language. The order
// matters: the labels first, then fillLists, then refreshSingleKey, which replaces the single-key
// prompt in keyboard mode.
void Quillmar_DlgComposite::onLanguage(int index) {
    languageIndex_ = index;
    auto label = [&](int id, std::string_view key) {
        if (auto* widget = controlAs<QLabel>(id); widget != nullptr) {
            widget->setText(qText(text(key, index)));
        }
    };
    auto caption = [&](int id, std::string_view key) {
        if (auto* button = controlAs<CPngButton>(id); button != nullptr) {
            button->setText(qText(text(key, index)));
        }
    };
    // dropTooltip removes the old tooltip before the one in the new language is set.
    auto tooltip = [&](int id, std::string_view key) {
        if (auto* button = controlAs<CPngButton>(id); button != nullptr) {
            button->dropTooltip();
            button->setTooltip(qText(text(key, index)), true);
        }
    };
    // The title comes from the assignment, not from the language table, and is used for both the
    // window title and the title picture.
    const QString title = qText(session_.assignment().title());
    setWindowTitle(title);
    controlAs<CPngButton>(kIdTitle)->setText(title);
    caption(kIdPageSingleKey, "SINGLE_KEY");
    caption(kIdPageMacro, "MACRO_SETTING");
    caption(kIdPageMedia, "MULTI_MEDIA");
    caption(kIdPageFunction, "FUNCTION_KEY");
    caption(kIdCompositeOk, "MACRO_OK");
    caption(kIdCompositeCancel, "MACRO_CANCLE");
    caption(kIdCompositeApply, "PROFILE_APPLY");
    tooltip(kIdClear, "COMPOSITE_PROMPT_CLEAR");
    // With no screen-keyboard program, the tooltip says it is missing instead of describing the
    // button.
    tooltip(kIdScreenKeyboard,
            screenKeyboard_.isEmpty() ? "COMPOSITE_OSK_MISSING" : "COMPOSITE_PROMPT_OSK");
    label(kIdKeyboardModeLabel, "IDS_MACRO_KB_KEY");
    label(kIdMouseModeLabel, "IDS_MACRO_MOU_KEY");
    label(kIdDialogPrompt, session_.assignment().promptKey());
    label(kIdMacroPrompt, "MACRO_NAME_SETTING");
    // In keyboard mode, the refreshSingleKey call below overwrites this text with the
    // capture-state prompt.
    label(kIdSingleKeyPrompt, "SINGLE_STATIC");
    label(kIdMediaPrompt, "MEDIA_EDIT_TISHI");
    label(kIdFunctionPrompt, "FUNCTION_TISHI");
    label(kIdKeyListLabel, "COMPOSITE_KEY_LIST");
    label(kIdCaptureNote, kCaptureNoteKey);
    fillLists();
    refreshSingleKey();
    macroPage_->applyLanguage(index);
    applyAccessibleNames(index);
}

// Names the controls for screen readers in the given language. The keys match the captions and
// tooltips set in onLanguage.
void Quillmar_DlgComposite::applyAccessibleNames(int index) {
    auto name = [&](int id, std::string_view key) {
        if (QWidget* widget = control(id); widget != nullptr) {
            widget->setAccessibleName(qText(text(key, index)));
        }
    };
    name(kIdPageSingleKey, "SINGLE_KEY");
    name(kIdPageMacro, "MACRO_SETTING");
    name(kIdPageMedia, "MULTI_MEDIA");
    name(kIdPageFunction, "FUNCTION_KEY");
    name(kIdCompositeOk, "MACRO_OK");
    name(kIdCompositeCancel, "MACRO_CANCLE");
    name(kIdCompositeApply, "PROFILE_APPLY");
    name(kIdClear, "COMPOSITE_PROMPT_CLEAR");
    name(kIdScreenKeyboard, "COMPOSITE_PROMPT_OSK");
    name(kIdTitle, "COMPOSITE_TITLE");
    // Uses the same key as the panel name set in showPage, so a language change keeps the current
    // page's name.
    name(kIdPagePanel, pageTextKey(session_.assignment().page()));
    name(kIdKeyBox, "SINGLE_KEY");
    name(kIdKeyboardMode, "IDS_MACRO_KB_KEY");
    name(kIdMouseMode, "IDS_MACRO_MOU_KEY");
    name(kIdMouseList, "IDS_MACRO_MOU_KEY");
    name(kIdKeyList, "COMPOSITE_KEY_LIST");
    name(kIdMediaList, "MULTI_MEDIA");
    name(kIdFunctionList, "FUNCTION_KEY");
    // Only when no screen-keyboard program is set does the button get a description saying that it
    // is missing.
    if (screenKeyboard_.isEmpty()) {
        control(kIdScreenKeyboard)
            ->setAccessibleDescription(qText(text("COMPOSITE_OSK_MISSING", index)));
    }
}

}  // namespace quillmar
