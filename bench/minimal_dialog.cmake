# A minimal Qt dialog program: run_benchmarks.sh sets tarvel's start-up time
# and memory beside it.
add_executable(minimal_dialog ${CMAKE_CURRENT_LIST_DIR}/minimal_dialog.cpp)
target_link_libraries(minimal_dialog PRIVATE Qt6::Widgets)
