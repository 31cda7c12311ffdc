# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

quillmar_bench(transport_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/transport_bench.cpp
    LIBS quillmar_sim quillmar_device)
