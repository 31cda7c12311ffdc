quillmar_bench(window_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/window_bench.cpp
    LIBS quillmar_window quillmar_macros quillmar_sim)
