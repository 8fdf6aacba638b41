# Services: the Qt implementation, the scripted fake and their helpers.
target_sources(tarvel_platform PRIVATE
    application_name.cpp
    file_filter.cpp
    services_fake.cpp
    services_qt.cpp)

# The desktop's event sounds, when libcanberra is there to play them.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(CANBERRA QUIET IMPORTED_TARGET GLOBAL libcanberra)
endif()
if(CANBERRA_FOUND)
    target_link_libraries(tarvel_platform PRIVATE PkgConfig::CANBERRA)
    set_property(SOURCE services_qt.cpp APPEND PROPERTY COMPILE_DEFINITIONS TARVEL_HAVE_CANBERRA)
else()
    message(STATUS "libcanberra not found: beeps use the window system's bell")
endif()
