# Shared CMake helpers for Korva's own targets.

# Warnings as errors for the project's own code (never for third-party code).
function(korva_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wshadow
                                           -Wnon-virtual-dtor -Wold-style-cast)
endfunction()

# One GoogleTest executable, registered with CTest test by test.
function(korva_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  korva_set_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main
                                        korva_test_support)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KORVA_CORPUS_DIR=${KORVA_CORPUS_DIR}")
endfunction()
