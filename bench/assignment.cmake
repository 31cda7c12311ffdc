# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

quillmar_bench(assignment_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/assignment_bench.cpp
    LIBS quillmar_desktop_key_assignment quillmar_store quillmar_macros quillmar_sim)
