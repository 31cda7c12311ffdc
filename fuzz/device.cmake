quillmar_fuzz(fuzz_command_replies ${CMAKE_CURRENT_SOURCE_DIR}/command_replies_fuzz.cpp
    quillmar_device)
