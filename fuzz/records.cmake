# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The key table and macro area decoders take bytes read from the keyboard: two tables of up to
# 512 bytes, macro areas of up to the keyboard's 32640 bytes.
quillmar_fuzz(key_table_codec_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/key_table_codec_fuzz.cpp
    MAX_SIZE 1100 quillmar_keys)
quillmar_fuzz(macro_area_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/macro_area_fuzz.cpp
    MAX_SIZE 32768 quillmar_macros)
