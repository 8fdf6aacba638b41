# The renderers: wave plot, values listing, plane plot and the paint that
# dispatches between them. They draw on the Surface interface only.
target_sources(tarvel_plot PRIVATE
    paint_record.cpp
    plane_plot.cpp
    values_listing.cpp
    wave_plot.cpp
)
