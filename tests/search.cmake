# The search index: ranking by query tables, code forms, folding, bad input.
add_executable(search_tests ${CMAKE_CURRENT_LIST_DIR}/search/SymbolIndexTest.cpp)
target_link_libraries(search_tests PRIVATE tolvane_search GTest::gtest_main)
target_compile_definitions(search_tests PRIVATE
  TOLVANE_QUERY_LISTS="${CMAKE_CURRENT_LIST_DIR}/search")
gtest_discover_tests(search_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS search)
# Every palette character, one query each.
add_executable(search_palette_tests ${CMAKE_CURRENT_LIST_DIR}/search/PaletteSearchTest.cpp)
target_link_libraries(search_palette_tests PRIVATE tolvane_search GTest::gtest_main)
gtest_discover_tests(search_palette_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS "search;palette")
