// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader (and an AT-SPI test) sees of the main window: every control's accessible
// name in the current language, renamed with the language, and the keyboard focus order.
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "qt/main_window/main_dialog_resource.h"

#include "config/language.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/main_window/key_map.h"
#include "qt/kit/qt_text.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar {
namespace {

// Menu texts carry "&" for their mnemonic; names do not.
QString withoutMnemonic(const std::string& text) {
    QString name = qText(text);
    name.remove(QLatin1Char('&'));
    return name;
}

}  // namespace

void CQuillmarDlg::applyAccessibleNames(int index) {
    auto name = [this](int id, const QString& value) {
        if (QWidget* widget = control(id); widget != nullptr) {
            widget->setAccessibleName(value);
        }
    };
    auto named = [&](int id, const char* key) { name(id, withoutMnemonic(text(key, index))); };

    // Key buttons: the key's name ("Caps Lock", "G1", "Fn", "D1").
    for (CPngButton* key : keyButtons_) {
        const int id = key->objectName().mid(8).toInt();  // "control_<id>"
        name(id, qText(keyButtonName(id)));
    }
    // D1..D6 stay disabled: what they are for is said where a pointer or a screen reader finds it.
    for (int i = 0; i < kDKeyCount; ++i) {
        if (auto* key = controlAs<CPngButton>(kFirstDKeyId + i); key != nullptr) {
            const QString why = withoutMnemonic(text("MAIN_D_KEY_UNUSED", index));
            key->dropTooltip();
            key->setTooltip(why, true);
            key->setAccessibleDescription(why);
        }
    }
    // Buttons with a text: their text; picture buttons: their tooltip or what they show.
    named(IDOK_CONTROL, "PROFILE_OK");
    named(IDCANCEL_CONTROL, "PROFILE_CANCLE");
    named(kIdApply, "PROFILE_APPLY");
    named(kIdMacro, "PROFILE_MACRO");
    named(kIdDefault, "PROFILE_DEFAULT");
    named(kIdProfile1, "PROFILE_1");
    named(kIdProfile2, "PROFILE_2");
    named(kIdProfile3, "PROFILE_3");
    // The profile manager's button is named by what it opens; its caption is its description.
    named(kIdProfiles, "PROFILE_MANAGER");
    if (auto* profiles = controlAs<CPngButton>(kIdProfiles); profiles != nullptr) {
        profiles->setAccessibleDescription(profiles->text());
    }
    named(kIdHelp, "MAIN_HELP_PROMPT");
    named(kIdMinimize, "MAIN_MINIMIZE_PROMPT");
    named(kIdClose, "MAIN_CLOSE_PROMPT");
    named(kIdMenu, "MAIN_MENU_PROMPT");
    named(kIdReport1, "MAIN_REPORT_RATE_1");
    named(kIdReport2, "MAIN_REPORT_RATE_2");
    named(kIdReport3, "MAIN_REPORT_RATE_3");
    named(kIdReport4, "MAIN_REPORT_RATE_4");
    // The lock indicators are named as indicators, not as the keys of the same name.
    named(kIdLockCaps, "MAIN_LOCK_CAPS");
    named(kIdLockNum, "MAIN_LOCK_NUM");
    named(kIdLockScroll, "MAIN_LOCK_SCROLL");
    named(kIdLockAb, "MAIN_LOCK_AB");
    named(kIdFlip0, "MAIN_FLIP_INDICATOR");
    named(kIdFlip1, "MAIN_FLIP_SWITCH");
    named(kIdFlip2, "MAIN_FLIP_SWITCH");
    named(kIdLeftArrow, "MAIN_FLIP_SWITCH");
    named(kIdRightArrow, "MAIN_FLIP_SWITCH");
    named(kIdVersion, "MAIN_VERSION");
    named(kIdBusy, "MAIN_BUSY");
    named(kIdNoProfileNotice, "MAIN_NO_PROFILE_NOTICE");
    named(lighting_id::kColourEditRed, "MAIN_COLOUR_RED");
    named(lighting_id::kColourEditGreen, "MAIN_COLOUR_GREEN");
    named(lighting_id::kColourEditBlue, "MAIN_COLOUR_BLUE");
    name(kIdLink, qText(linkTarget_));
    name(kIdWebSite, qText(linkTarget_));
    named(kIdFacebook, "MAIN_FACEBOOK");
    named(kIdTwitter, "MAIN_TWITTER");
    if (auto* switchButton = controlAs<CPngButton>(kIdSwitch); switchButton != nullptr) {
        switchButton->setAccessibleName(switchButton->text());
    }
    named(kIdTest, "MAIN_TEST");
    name(kIdDynamicMenu, withoutMnemonic(text("MAIN_MENU_PROMPT", index)));
    // The labels read as their text.
    for (const auto& [id, widget] : controls()) {
        if (auto* label = qobject_cast<QLabel*>(widget);
            label != nullptr && !label->text().isEmpty() && id != kIdNoProfileNotice &&
            id != kIdStatusNote) {
            label->setAccessibleName(label->text());
        }
    }
}

void CQuillmarDlg::setFocusOrder() {
    std::vector<QWidget*> order;
    auto add = [&](int id) {
        if (QWidget* widget = control(id); widget != nullptr) {
            order.push_back(widget);
        }
    };
    // Window buttons, profiles, then the keyboard map in reading order, then its neighbours.
    for (const int id :
         std::initializer_list<int>{kIdMenu, kIdHelp, kIdMinimize, kIdClose, kIdProfile1,
                                    kIdProfile2, kIdProfile3, kIdDefault, kIdProfiles, kIdMacro}) {
        add(id);
    }
    std::vector<CPngButton*> keys = keyButtons_;
    std::stable_sort(keys.begin(), keys.end(), [](const CPngButton* a, const CPngButton* b) {
        // Keys of one row share their top edge within a few pixels.
        const int rowA = a->y() / 8;
        const int rowB = b->y() / 8;
        return rowA != rowB ? rowA < rowB : a->x() < b->x();
    });
    order.insert(order.end(), keys.begin(), keys.end());
    for (const int id : std::initializer_list<int>{kIdFlip1, kIdFlip2, kIdReport1, kIdReport2,
                                                   kIdReport3, kIdReport4}) {
        add(id);
    }
    for (const int id : lightingWidgets_->focusOrder()) {
        add(id);
    }
    for (const int id : std::initializer_list<int>{
             lighting_id::kColourEditRed, lighting_id::kColourEditGreen,
             lighting_id::kColourEditBlue, kIdApply, IDOK_CONTROL, IDCANCEL_CONTROL, kIdLink,
             kIdWebSite, kIdFacebook, kIdTwitter}) {
        add(id);
    }
    for (QWidget* widget : order) {
        if (widget->focusPolicy() == Qt::NoFocus) {
            widget->setFocusPolicy(Qt::TabFocus);
        }
    }
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

}  // namespace quillmar
