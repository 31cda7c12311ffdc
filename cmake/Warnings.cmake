# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Warnings for every target of the project; -Werror keeps the build clean.
function(quillmar_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
        -Wsign-conversion -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wno-missing-field-initializers -Werror
        # GCC 12 reports std::string copies and concatenations as maybe-uninitialized or
        # overlapping at -O2/-O3 (known false positives of its inliner); the warnings stay, but
        # do not fail optimised builds.
        $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized -Wno-error=restrict>)
endfunction()

# A core library: standard library only, never Qt.
function(quillmar_core_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC Threads::Threads)
    quillmar_warnings(${name})
endfunction()
