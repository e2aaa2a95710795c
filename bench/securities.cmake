add_executable(bench_securities ${CMAKE_CURRENT_SOURCE_DIR}/securities_bench.cpp)
target_link_libraries(bench_securities PRIVATE fa3core fa3reference benchmark::benchmark_main)
