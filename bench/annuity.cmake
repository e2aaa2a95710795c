add_executable(bench_annuity ${CMAKE_CURRENT_SOURCE_DIR}/annuity_bench.cpp)
target_link_libraries(bench_annuity PRIVATE fa3core benchmark::benchmark_main)
