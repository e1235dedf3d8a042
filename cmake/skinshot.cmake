# Helpers shared by every folder's CMakeLists.txt.

# skinshot_add_library(NAME folder INCLUDE <dirs> PUBLIC_LIBS <libs> PRIVATE_LIBS <libs>)
# A static library from every .cc/.c below <folder>/src (or the folder itself when it has no
# src/), excluding tests/.
function(skinshot_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCE_DIRS;INCLUDE;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_SOURCE_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cc ${dir}/*.c)
    list(FILTER found EXCLUDE REGEX "/tests/")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# skinshot_add_tests(PREFIX <folder>/tests LIBS <libs>)
# One GoogleTest executable <PREFIX>_<file> per *_test.cc below the folder, so that a unit's tests
# build and run on their own; shared helpers (*_test_util.cc) link into each. Every test case
# becomes a CTest test, which `ctest -j` spreads over the cores.
function(skinshot_add_tests prefix dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*_test.cc)
  file(GLOB_RECURSE utils CONFIGURE_DEPENDS ${dir}/*_test_util.cc)
  foreach(test ${tests})
    get_filename_component(unit ${test} NAME_WE)
    set(name ${prefix}_${unit})
    add_executable(${name} ${test} ${utils})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
    target_compile_definitions(${name} PRIVATE
      SKINSHOT_TEST_DATA_DIR="${dir}/data"
      SKINSHOT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
endfunction()
