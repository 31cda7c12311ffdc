# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Key code, usage and list look-ups over values read from files and from the keyboard.
quillmar_fuzz(key_tables_fuzz ${CMAKE_CURRENT_LIST_DIR}/key_tables_fuzz.cpp MAX_SIZE 1024
    quillmar_keys)
