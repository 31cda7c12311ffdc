# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The lighting preview engine: one tick per effect (the window's preview timer runs every 50 ms).
quillmar_bench(preview_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_bench.cpp
    LIBS quillmar_lighting)
