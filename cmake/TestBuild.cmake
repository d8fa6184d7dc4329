# How the test executables are compiled. Their sources are most of the build's time, nearly
# all of it code generation for GoogleTest's fixtures and the tables of cases, so:
# - they are compiled a few files at a time as one source (a unity build): the headers and
#   the templates they instantiate are compiled once per batch instead of once per file. The
#   batch is kept small enough that both cores of a small machine still have work. File-local
#   names in the test files are therefore unique within each executable.
# - they are optimised for debugging (-Og): the code under test lives in the libraries, which
#   keep the build's own level (-O2 in a normal build, -O1 in the sanitized one). A batch of
#   game tests takes 17 s at -Og against 29 s at -O2, and under the sanitizers 44 s against
#   77 s at -O1; the tests themselves run no slower to speak of. TWOFLOORS_TEST_OPTIMIZE=""
#   keeps the build's level for the tests as well.
set(TWOFLOORS_TEST_OPTIMIZE "-Og" CACHE STRING "Optimisation flag for the test executables' own sources")
option(TWOFLOORS_TEST_UNITY "Compile the test executables' sources in batches (unity build)" ON)

# twofloors_test_build(target [BATCH n] [SEPARATE]): the above for one test executable; BATCH
# is the number of source files compiled together (default 6); SEPARATE keeps each source
# on its own (a file replacing operator new must not be inlined into its callers).
function(twofloors_test_build target)
  cmake_parse_arguments(ARG "SEPARATE" "BATCH" "" ${ARGN})
  if(NOT ARG_BATCH)
    set(ARG_BATCH 6)
  endif()
  if(TWOFLOORS_TEST_UNITY AND NOT ARG_SEPARATE)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
  endif()
  if(TWOFLOORS_TEST_OPTIMIZE)
    target_compile_options(${target} PRIVATE ${TWOFLOORS_TEST_OPTIMIZE})
  endif()
endfunction()

# twofloors_gtests(target [TEST_PREFIX prefix] [PROPERTIES name value ...]): registers a
# GoogleTest executable with CTest. In a normal build each test case is a CTest test of its
# own (gtest_discover_tests), to run or repeat one alone. In the sanitized build the whole
# executable is one CTest test: a process start there costs about 0.1 s of the sanitizers'
# set-up, which for some 1500 cases was most of the sanitized suite's time on two cores. A
# failure still names its case (the output is printed on failure), and every executable
# also passes run whole in a normal build.
function(twofloors_gtests target)
  cmake_parse_arguments(ARG "" "TEST_PREFIX" "PROPERTIES" ${ARGN})
  if(TWOFLOORS_SANITIZE)
    set(name ${ARG_TEST_PREFIX}${target})
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900 ${ARG_PROPERTIES})
  else()
    set(args)
    if(ARG_TEST_PREFIX)
      list(APPEND args TEST_PREFIX ${ARG_TEST_PREFIX})
    endif()
    if(ARG_PROPERTIES)
      list(APPEND args PROPERTIES ${ARG_PROPERTIES})
    endif()
    gtest_discover_tests(${target} ${args})
  endif()
endfunction()
