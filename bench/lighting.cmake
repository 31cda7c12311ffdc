# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

quillmar_bench(lighting_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lighting_bench.cpp
    LIBS quillmar_desktop_lighting_panel quillmar_lighting quillmar_sim)
