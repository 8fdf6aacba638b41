# The explorer's whole update (frame and painting) against the frame time;
# run_explorer_bench.sh prints the ratios. Text needs fonts: the main comes
# with a QGuiApplication.
add_executable(explorer_bench ${CMAKE_CURRENT_LIST_DIR}/explorer_bench.cpp)
target_link_libraries(explorer_bench PRIVATE tarvel_orbit_window tarvel_orbit_engine Qt6::Gui
                      tarvel_qt_benchmark_main)
