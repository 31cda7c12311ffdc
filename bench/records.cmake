# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

quillmar_bench(records_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/records_bench.cpp
    LIBS quillmar_macros quillmar_keys quillmar_sim)
