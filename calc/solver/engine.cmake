# Cash-flow rate search (no Qt).
target_sources(fa3core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/effektiv_solver.cpp)
