# The plane plot's animation timed in a real event loop with the real services.
add_executable(plane_animation_bench ${CMAKE_CURRENT_LIST_DIR}/plane_animation_bench.cpp)
target_link_libraries(plane_animation_bench
    PRIVATE tarvel_plot_window tarvel_platform_qt tarvel_core Qt6::Widgets)
