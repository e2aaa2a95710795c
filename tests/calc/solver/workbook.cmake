# The workbook reader: fixtures in three formats, damaged files, regression
# seeds from fuzzing.
add_executable(test_workbook ${CMAKE_CURRENT_LIST_DIR}/workbook_test.cpp)
target_link_libraries(test_workbook PRIVATE fa3workbook GTest::gtest_main)
target_compile_definitions(test_workbook PRIVATE
  FA3_WORKBOOK_FIXTURES="${FA3_FIXTURES}/workbooks")
gtest_discover_tests(test_workbook)
