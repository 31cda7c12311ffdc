# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# One step of the undo history (and an undo) with a full history and the largest macro list.
quillmar_bench(edit_history_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/edit_history_bench.cpp
    LIBS quillmar_desktop_session)
