# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The report-descriptor parser and the input-report decoder take bytes from devices.
quillmar_fuzz(hid_report_descriptor_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/hid_report_descriptor_fuzz.cpp
    MAX_SIZE 1024 quillmar_device)
quillmar_fuzz(hid_input_report_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/hid_input_report_fuzz.cpp
    MAX_SIZE 1024 quillmar_device)
