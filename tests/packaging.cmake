# Desktop integration and the Debian package, checked with the real tools:
# the install tree (validators, man pages, icons), and under the label `deb`
# the package itself, built by CPack and unpacked with dpkg -x.
set(_packaging_environment
  "TOLVANE_BUILD_DIR=${CMAKE_BINARY_DIR}"
  "TOLVANE_CLI=$<TARGET_FILE:tolvane-cli>"
  "TOLVANE_CPACK=${CMAKE_CPACK_COMMAND}"
  "TOLVANE_APPSTREAM_ID=${TOLVANE_APPSTREAM_ID}"
  "PYTHONDONTWRITEBYTECODE=1")
foreach(suite install deb)
  add_test(NAME packaging.${suite}
           COMMAND ${SYSTEM_PYTHON} -m unittest -v test_${suite}
           WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/packaging)
  set_tests_properties(packaging.${suite} PROPERTIES ENVIRONMENT "${_packaging_environment}")
  set_property(TEST packaging.${suite} APPEND PROPERTY LABELS e2e)
endforeach()
set_property(TEST packaging.deb APPEND PROPERTY LABELS deb)
set_tests_properties(packaging.deb PROPERTIES TIMEOUT 300)

# The packages built again from a copy of the source in another folder: slow,
# so `make test` leaves it to `make check-reproducible` (label reproducible).
add_test(NAME packaging.reproducible
         COMMAND ${SYSTEM_PYTHON} -m unittest -v test_reproducible
         WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/packaging)
set_tests_properties(packaging.reproducible PROPERTIES ENVIRONMENT "${_packaging_environment}"
                     LABELS "e2e;deb;reproducible" TIMEOUT 1800)
# Both run CPack over this build tree.
set_tests_properties(packaging.deb packaging.reproducible PROPERTIES RESOURCE_LOCK tolvane_cpack)
