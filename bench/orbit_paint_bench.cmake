# The orbit diagram window's repaint beside the bare image copies it holds.
add_executable(orbit_paint_bench ${CMAKE_CURRENT_LIST_DIR}/orbit_paint_bench.cpp)
target_link_libraries(orbit_paint_bench PRIVATE tarvel_orbit_window tarvel_orbit_engine
                      Qt6::Widgets benchmark::benchmark)
