# Google Benchmark's main with a QGuiApplication, for the benchmarks that
# paint text.
add_library(tarvel_qt_benchmark_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/qt_benchmark_main.cpp)
target_link_libraries(tarvel_qt_benchmark_main PUBLIC Qt6::Gui benchmark::benchmark)
