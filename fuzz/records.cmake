# The key table and macro area decoders take bytes read from the keyboard.
quillmar_fuzz(key_table_codec_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/key_table_codec_fuzz.cpp
    quillmar_keys)
quillmar_fuzz(macro_area_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/macro_area_fuzz.cpp
    quillmar_macros)
