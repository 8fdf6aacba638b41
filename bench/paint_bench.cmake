# Whole paints into a QImage: record the display list, then play it. Text needs
# fonts, so the program makes its own QGuiApplication in main.
add_executable(paint_bench ${CMAKE_CURRENT_LIST_DIR}/paint_bench.cpp)
target_link_libraries(paint_bench PRIVATE tarvel_render tarvel_platform_qt tarvel_core benchmark::benchmark)
