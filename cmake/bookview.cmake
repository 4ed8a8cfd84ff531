# Helpers shared by the folders' build files.

# The sources that are no part of a library: tests, test support, fuzz
# targets, benchmarks, probe programs and the programs' main files.
set(BOOKVIEW_NOT_LIBRARY "(_test|_test_support|_fuzz|_bench|_probe|_main)\\.cpp$")

# bookview_sources(VAR PATTERN DIRS...): the files of the calling folder (of
# the DIRS below it, when given) whose names match PATTERN.
function(bookview_sources var pattern)
  set(dirs ${ARGN})
  if(NOT dirs)
    set(dirs .)
  endif()
  set(found)
  foreach(dir ${dirs})
    if(dir STREQUAL ".")
      file(GLOB part CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    else()
      file(GLOB part CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${pattern})
    endif()
    list(APPEND found ${part})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# bookview_unit_tests(NAME LIBS... [DIRS dir...]): one GoogleTest executable
# from every *_test.cpp file of the calling folder (or of DIRS), linked
# against LIBS.
function(bookview_unit_tests name)
  cmake_parse_arguments(arg "" "" "DIRS" ${ARGN})
  bookview_sources(sources "*_test.cpp" ${arg_DIRS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main
                        GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# bookview_library(NAME LIBS... [DIRS dir...]): a static library from every
# *.cpp file of the calling folder (or of DIRS) that is not a test, test
# support, a fuzz target, a benchmark or a program, linked against LIBS.
function(bookview_library name)
  cmake_parse_arguments(arg "" "" "DIRS" ${ARGN})
  bookview_sources(sources "*.cpp" ${arg_DIRS})
  list(FILTER sources EXCLUDE REGEX "${BOOKVIEW_NOT_LIBRARY}")
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_UNPARSED_ARGUMENTS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS})
endfunction()
