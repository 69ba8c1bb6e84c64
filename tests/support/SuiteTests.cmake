# Read by ctest (a test include file): one test per GoogleTest suite of the
# executable EXE, named after the suite, which runs that suite's cases in one
# process through run-suite; the suites in BY_CASE (whose cases each run the
# program, for seconds) get a test per case instead, so that they spread over
# ctest's jobs. Set before including: EXE, RUNNER, TARGET, ENV (the tests'
# environment), WORKDIR and BY_CASE.
if(NOT EXISTS "${EXE}")
  add_test("${TARGET}_NOT_BUILT" "${TARGET}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND "${EXE}" --gtest_list_tests --gtest_also_run_disabled_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  add_test("${TARGET}_LIST_FAILED" "${EXE}" --gtest_list_tests)
  return()
endif()

function(suite_test name filter)
  add_test("${name}" bash "${RUNNER}" "${EXE}" "${filter}")
  set_tests_properties("${name}" PROPERTIES WORKING_DIRECTORY "${WORKDIR}"
    SKIP_RETURN_CODE 77 ENVIRONMENT "${ENV}" LABELS "${TARGET}")
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(by_case -1)
foreach(line IN LISTS lines)
  # "Suite." or "Cases/Suite.  # TypeParam ...", then its cases indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(FIND BY_CASE "${suite}" by_case)
    if(by_case EQUAL -1)
      suite_test("${suite}" "${suite}.*")
    endif()
  elseif(by_case GREATER -1 AND line MATCHES "^  ([^ ]+)")
    suite_test("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
