#The drawing surface : the recording implementation(no Qt) and the one that
#draws on a QImage.
target_sources(tarvel_platform PRIVATE recording_surface.cpp surface_qt.cpp)
