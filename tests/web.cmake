# The web sets through their real consumers: Debian's Chromium, and
# Lighthouse at the version tests/web/package-lock.json pins (installed by
# scripts/install-deps, else by the test's set-up). Labelled web, so that
# `ctest -LE web` leaves it out.
add_executable(web_favicon_svgs ${CMAKE_CURRENT_LIST_DIR}/web/FaviconSvgs.cpp)
target_link_libraries(web_favicon_svgs PRIVATE tolvane_export tolvane_reference)
add_test(NAME web.test_web_sets
         COMMAND ${SYSTEM_PYTHON} -m unittest -v test_web_sets
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/web)
set_tests_properties(web.test_web_sets PROPERTIES
  ENVIRONMENT "TOLVANE_CLI=$<TARGET_FILE:tolvane-cli>;FAVICON_SVGS=$<TARGET_FILE:web_favicon_svgs>;PYTHONDONTWRITEBYTECODE=1"
  LABELS "web;e2e" TIMEOUT 600)
