add_executable(bench_solver ${CMAKE_CURRENT_LIST_DIR}/solver_bench.cpp)
target_link_libraries(bench_solver PRIVATE fa3core fa3reference benchmark::benchmark)
