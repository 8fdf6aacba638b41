target_sources(tarvel_plot PRIVATE picture_window.cpp)
