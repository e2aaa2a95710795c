# Cash-flow rate search (no Qt).
target_sources(fa3core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/effektiv_solver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reference_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/present_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grid_crossing_search.cpp)
