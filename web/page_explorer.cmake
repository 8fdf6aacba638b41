# The page's explorer as a library of its own, Qt-free: built into the page's
# engine by web/, and natively by tests/web for its unit test and the native
# reference the browser scenarios and the benchmark compare with. It takes
# the explorer window's texts (and the keys' lists for the page's help) from
# orbit/, whose sources named here use no Qt.
function(tarvel_page_explorer_library name)
    set(orbit ${PROJECT_SOURCE_DIR}/orbit)
    set(web ${PROJECT_SOURCE_DIR}/web)
    add_library(${name} STATIC
        ${web}/page_explorer.cpp
        ${web}/page_keys_help.cpp
        ${web}/page_text_metrics.cpp
        ${orbit}/explorer_text.cpp
        ${orbit}/keys_help.cpp
        ${orbit}/orbit_text.cpp)
    target_include_directories(${name} PUBLIC ${web} PRIVATE ${orbit})
    target_link_libraries(${name} PUBLIC tarvel_pictures tarvel_orbit_engine tarvel_paint
                                  PRIVATE tarvel_core)
endfunction()
