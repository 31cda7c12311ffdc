# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

quillmar_bench(store_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/store_bench.cpp
    LIBS quillmar_store quillmar_sim)
