quillmar_bench(lighting_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lighting_bench.cpp
    LIBS quillmar_desktop_lighting_panel quillmar_lighting quillmar_sim)
