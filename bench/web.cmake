# The browser benchmark's native side (bench/web/bench_web.js runs both).
add_executable(bench_headless_run ${CMAKE_CURRENT_SOURCE_DIR}/web/run_timing.cpp)
target_link_libraries(bench_headless_run PRIVATE fa3core)
