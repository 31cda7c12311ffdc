# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window tests' frame, shared by tests/qt/ and tests/app/ (included by tests/CMakeLists.txt
# before their folders): Qt's test module, and quillmar_ui_test. Without the desktop program
# (no Qt), the window tests are left out.
if(NOT TARGET quillmar_qt_main_window OR NOT TARGET quillmar)
    return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

set(ui_test_support ${CMAKE_CURRENT_LIST_DIR}/support/ui_test_main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/support/ui_test_support.cpp)

# quillmar_ui_test(NAME SOURCES...): a window test binary in the test environment of every test
# (tests/support), with the build's data folder (skins) as the program folder and one
# QApplication on the offscreen platform; each case a ctest test.
function(quillmar_ui_test name)
    add_executable(${name} ${ARGN} ${ui_test_support})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE quillmar_qt_main_window quillmar_qt_kit quillmar_sim
        quillmar_test_env Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        QUILLMAR_TEST_DATA_DIR="${PROJECT_BINARY_DIR}/data"
        QUILLMAR_APP_PATH="$<TARGET_FILE:quillmar>")
    add_dependencies(${name} quillmar quillmar_data)
    quillmar_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300)
endfunction()
