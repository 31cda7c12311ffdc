# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Replies of every command that reads: about 50 replies of up to 80 bytes reach the last command.
quillmar_fuzz(fuzz_command_replies ${CMAKE_CURRENT_SOURCE_DIR}/command_replies_fuzz.cpp
    MAX_SIZE 4096 quillmar_device)
