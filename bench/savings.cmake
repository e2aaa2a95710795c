add_executable(bench_savings ${CMAKE_CURRENT_SOURCE_DIR}/savings_bench.cpp)
target_link_libraries(bench_savings PRIVATE fa3core fa3reference benchmark::benchmark_main)
