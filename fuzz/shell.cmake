# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The INI reader and writer: language files, skin files and the per-user settings.
quillmar_fuzz(ini_file_fuzz ${CMAKE_CURRENT_LIST_DIR}/ini_file_fuzz.cpp MAX_SIZE 8192 quillmar_config)
