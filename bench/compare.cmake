add_executable(bench_compare ${CMAKE_CURRENT_SOURCE_DIR}/compare_bench.cpp)
target_link_libraries(bench_compare PRIVATE fa3core benchmark::benchmark_main)
target_include_directories(bench_compare PRIVATE ${PROJECT_SOURCE_DIR})
