add_executable(bench_plan ${CMAKE_CURRENT_SOURCE_DIR}/plan_bench.cpp)
target_link_libraries(bench_plan PRIVATE fa3core benchmark::benchmark_main)
target_include_directories(bench_plan PRIVATE ${PROJECT_SOURCE_DIR})
