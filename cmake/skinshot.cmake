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
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# skinshot_add_tests(NAME <folder>/tests LIBS <libs>)
# One GoogleTest executable from every *_test.cc in the folder; each test case becomes a CTest
# test so that `ctest -j` spreads them over the cores.
function(skinshot_add_tests name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*_test.cc ${dir}/*_test_util.cc)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    SKINSHOT_TEST_DATA_DIR="${dir}/data"
    SKINSHOT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
