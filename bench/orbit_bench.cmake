# The orbit diagram beside its yardsticks: a plain scalar loop over the
# columns and the machine's multiply throughput; run_orbit_bench.sh adds numpy.
add_executable(orbit_bench ${CMAKE_CURRENT_LIST_DIR}/orbit_bench.cpp)
target_link_libraries(orbit_bench PRIVATE tarvel_orbit_engine tarvel_core benchmark::benchmark_main)
