# The program's resources: the dialog templates and string table, the icon as
# a Qt resource, and what an installation or a Windows build carries besides.
# A library of their own, so tests can link them.
include(GNUInstallDirs)

set(TARVEL_APP_ID io.github.tarvel)
set(TARVEL_ICON_SIZES 16 32 48 64 128 256)

add_library(tarvel_resources STATIC
    dialog_templates.cpp
    resources/app_icon.cpp
)
target_include_directories(tarvel_resources PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/resources)
target_link_libraries(tarvel_resources PUBLIC tarvel_platform_qt)

# The PNGs drawn by resources/make_icon.py, under :/icons/.
set(icon_pngs)
foreach(size ${TARVEL_ICON_SIZES})
    list(APPEND icon_pngs resources/tarvel-${size}.png)
endforeach()
qt_add_resources(tarvel_resources tarvel_icons
    PREFIX /icons
    BASE resources
    FILES ${icon_pngs})

target_link_libraries(tarvel PRIVATE tarvel_resources)

if(WIN32)
    # Icon, version information and the manifest, through the resource script.
    target_sources(tarvel PRIVATE resources/tarvel.rc)
    set_target_properties(tarvel PROPERTIES WIN32_EXECUTABLE ON)
    if(MSVC)
        # The script embeds the manifest; the linker must not add one of its own.
        target_link_options(tarvel PRIVATE /MANIFEST:NO)
    endif()
endif()

install(TARGETS tarvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(UNIX AND NOT APPLE)
    foreach(size ${TARVEL_ICON_SIZES})
        install(FILES resources/tarvel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TARVEL_APP_ID}.png)
    endforeach()
    install(FILES resources/tarvel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${TARVEL_APP_ID}.desktop)
    install(FILES resources/${TARVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
