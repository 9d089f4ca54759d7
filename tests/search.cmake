# The search index: ranking by query tables, code forms, folding, bad input;
# named search.* in ctest.
add_executable(search_tests ${CMAKE_CURRENT_LIST_DIR}/search/SymbolIndexTest.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/search/RomajiAndSlipTest.cpp)
target_link_libraries(search_tests PRIVATE tolvane_search GTest::gtest_main)
target_compile_definitions(search_tests PRIVATE
  TOLVANE_QUERY_LISTS="${CMAKE_CURRENT_LIST_DIR}/search")
gtest_discover_tests(search_tests TEST_PREFIX search. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60)

# Every palette character found by a Japanese query, labelled `palette`.
add_executable(search_palette_tests ${CMAKE_CURRENT_LIST_DIR}/search/PaletteSearchTest.cpp)
target_link_libraries(search_palette_tests PRIVATE tolvane_search GTest::gtest_main)
gtest_discover_tests(search_palette_tests TEST_PREFIX search. NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS palette)
