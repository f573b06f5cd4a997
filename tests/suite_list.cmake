# Run after a test program is built (tests/CMakeLists.txt, QEL_TESTS_BY_SUITE):
# writes the names of its GoogleTest suites to LIST_FILE as the list `suites`.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot, then perhaps "  # TypeParam = ...";
  # its tests' lines are indented.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${PROGRAM} lists no test suite")
endif()
file(WRITE "${LIST_FILE}" "set(suites \"${suites}\")\n")
