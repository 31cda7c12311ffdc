# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# cmake -DCOMMAND=program -DARGUMENTS="a;b" -DEXPECTED=n -P expect_exit_code.cmake: runs the
# program and fails unless it exits with exactly the expected code.
execute_process(COMMAND ${COMMAND} ${ARGUMENTS} RESULT_VARIABLE result OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT result STREQUAL EXPECTED)
    message(FATAL_ERROR "${COMMAND} exited with ${result}, expected ${EXPECTED}\n${out}${err}")
endif()
message(STATUS "exit code ${result} as expected: ${err}")
