# The headless command end to end, and its files through independent decoders.
foreach(suite test_cli test_cli_faults test_cli_options test_cli_find test_decoders)
  add_test(NAME cli.${suite}
           COMMAND ${SYSTEM_PYTHON} -m unittest -v ${suite}
           WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/cli)
  set_tests_properties(cli.${suite} PROPERTIES
    ENVIRONMENT "TOLVANE_CLI=$<TARGET_FILE:tolvane-cli>;PYTHONDONTWRITEBYTECODE=1")
endforeach()
