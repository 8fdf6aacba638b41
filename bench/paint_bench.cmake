# Whole paints into a QImage: record the display list, then play it. Text needs
# fonts: the main comes with a QGuiApplication.
add_executable(paint_bench ${CMAKE_CURRENT_LIST_DIR}/paint_bench.cpp)
target_link_libraries(paint_bench PRIVATE tarvel_render tarvel_platform_qt tarvel_core
                      tarvel_qt_benchmark_main)
