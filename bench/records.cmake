quillmar_bench(records_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/records_bench.cpp
    LIBS quillmar_macros quillmar_keys quillmar_sim)
