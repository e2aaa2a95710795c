add_executable(test_solver_engine
  ${CMAKE_CURRENT_LIST_DIR}/effektiv_solver_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trial_rate_grid_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solver_equivalence_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/present_values_test.cpp)
target_link_libraries(test_solver_engine PRIVATE fa3core fa3reference GTest::gtest_main)
gtest_discover_tests(test_solver_engine PROPERTIES ENVIRONMENT "${FA3_TEST_ENV}" DISCOVERY_TIMEOUT 30)
