# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

quillmar_bench(window_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/window_bench.cpp
    LIBS quillmar_desktop_main_window quillmar_macros quillmar_sim)
# The main window's lighting preview tick with its repaint, on the offscreen platform.
if(TARGET quillmar_qt_main_window)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    quillmar_bench(preview_window_bench
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/preview_window_bench.cpp
        LIBS quillmar_qt_main_window quillmar_sim Qt6::Widgets)
    target_compile_definitions(preview_window_bench PRIVATE
        QUILLMAR_BENCH_DATA_DIR="${PROJECT_BINARY_DIR}/data")
    add_dependencies(preview_window_bench quillmar_data)
endif()
# A report-rate change from the window and through the D-Bus service (run in dbus-run-session).
if(TARGET quillmar_qt_dbus_service)
    quillmar_bench(service_bench
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/service_bench.cpp
        LIBS quillmar_qt_dbus_service quillmar_qt_kit quillmar_desktop_main_window quillmar_sim)
endif()
