# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# quillmar-cli's backup and restore against the simulated keyboard with USB timing, driven
# in-process through the same command functions the tool runs.
quillmar_bench(cli_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cli_bench.cpp
    LIBS quillmar_cli_commands quillmar_store)
