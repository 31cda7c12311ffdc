# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Profile files: an image of 32832 bytes, macro blocks of 32512 and a text area; the replay's
# inputs hold an image and room for blocks or texts.
quillmar_fuzz(fuzz_profile_file ${CMAKE_CURRENT_SOURCE_DIR}/profile_file_fuzz.cpp
    MIN_SIZE 32832 MAX_SIZE 131072 quillmar_store)
