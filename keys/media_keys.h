// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The media key list: the 18 media actions offered to the user, in the order of the list. A media
// assignment stores the position. The key codes of the list form the media key set, which key
// capture and macro recording pass on untouched.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "keys/key_code.h"

namespace quillmar {

struct MediaKey {
    std::uint16_t consumerUsage;
    KeyCode code;
    std::string_view languageKey;
};

inline constexpr int kMediaKeyCount = 18;

inline constexpr std::array<MediaKey, kMediaKeyCount> kMediaKeys{{
    {0x183, 0x16D, "MEDIA_PALYER_1"},
    {0x0CD, 0x122, "MEDIA_PALY_PAUSE_2"},
    {0x0B7, 0x124, "MEDIA_STOP_PALY_3"},
    {0x0B6, 0x110, "MEDIA_PREV_TRACK_4"},
    {0x0B5, 0x119, "MEDIA_Next_TRACK_5"},
    {0x0EA, 0x12E, "MEDIA_V_LOW_6"},
    {0x0E9, 0x130, "MEDIA_V_ADD_7"},
    {0x0E2, 0x120, "MEDIA_MUTE_8"},
    {0x223, 0x132, "MEDIA_WWW_HOME_9"},
    {0x227, 0x167, "MEDIA_WWW_REFRESH_10"},
    {0x226, 0x168, "MEDIA_WWW_STOP_11"},
    {0x224, 0x16A, "MEDIA_WWW_BACK_12"},
    {0x225, 0x169, "MEDIA_WWW_FORWARD_13"},
    {0x22A, 0x166, "MEDIA_WWW_FAVORITE_14"},
    {0x221, 0x165, "MEDIA_WWW_SEARCH_15"},
    {0x194, 0x16B, "MEDIA_MY_PC_16"},
    {0x192, 0x121, "MEDIA_CALC_17"},
    {0x18A, 0x16C, "MEDIA_MAIL_18"},
}};

// The entry at a position; nullopt outside 0..17 (a position read from a file or the keyboard).
std::optional<MediaKey> mediaKeyAt(int position);

// Position of the first entry with the consumer usage; nullopt when none has it.
std::optional<int> mediaPositionOfUsage(std::uint16_t consumerUsage);

bool isMediaKey(KeyCode code);

}  // namespace quillmar
