# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Qt side of the build: one find_package for every Qt target of the project, and the one
# function that defines them. Only qt/, app/ and tools/ use it; the core and desktop/ never link
# Qt (cmake/QtFreeCheck.cmake fails the configure step when one does).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network DBus)

# quillmar_qt_library(name sources...): a static library of views on Qt 6 Widgets, with the
# project's warnings. Qt's own headers are system headers, so only our code is held to them.
function(quillmar_qt_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    quillmar_warnings(${name})
endfunction()
