quillmar_fuzz(fuzz_profile_file ${CMAKE_CURRENT_SOURCE_DIR}/profile_file_fuzz.cpp quillmar_store)
