add_executable(bench_credit ${CMAKE_CURRENT_LIST_DIR}/credit_bench.cpp)
target_link_libraries(bench_credit PRIVATE fa3core fa3reference benchmark::benchmark)
