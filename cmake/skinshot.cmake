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
# build and run on their own; shared helpers (*_test_util.cc) are compiled once, into the library
# <PREFIX>_test_util that each links. Every test case becomes a CTest test, which `ctest -j`
# spreads over the cores.
function(skinshot_add_tests prefix dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*_test.cc)
  file(GLOB_RECURSE utils CONFIGURE_DEPENDS ${dir}/*_test_util.cc)
  set(test_libs ${ARG_LIBS} GTest::gtest Threads::Threads)
  set(test_definitions
    SKINSHOT_TEST_DATA_DIR="${dir}/data"
    SKINSHOT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(utils)
    add_library(${prefix}_test_util STATIC ${utils})
    target_link_libraries(${prefix}_test_util PUBLIC ${test_libs})
    target_compile_definitions(${prefix}_test_util PRIVATE ${test_definitions})
    list(APPEND test_libs ${prefix}_test_util)
  endif()
  foreach(test ${tests})
    get_filename_component(unit ${test} NAME_WE)
    set(name ${prefix}_${unit})
    add_executable(${name} ${test})
    target_link_libraries(${name} PRIVATE ${test_libs} GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE ${test_definitions})
    # Labelled by their folder's prefix, so that a run can pick the tests of one layer.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES LABELS ${prefix})
  endforeach()
endfunction()

# skinshot_link_as_renderer(<target>)
# Links an executable as the renderer is linked: at a fixed address (no position-independent
# executable) and with the C++ runtime built in, so that the loader relocates none of the
# program's own data (29,000 relocations otherwise) and maps two libraries fewer. Sanitized builds
# keep the default link, which their runtimes expect.
function(skinshot_link_as_renderer target)
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_options(${target} PRIVATE -no-pie -static-libstdc++ -static-libgcc)
  endif()
endfunction()

find_program(SKINSHOT_LLD ld.lld)

# skinshot_order_functions(<target>)
# Has lld lay the executable's functions out in the order of app/function_order.txt (those a run
# starts with first), so that a run faults in a few pages of code instead of one here and there
# across 4 MB; scripts/function-order rewrites the list. Without lld, or in sanitized builds, the
# link keeps its default order.
function(skinshot_order_functions target)
  if(NOT SKINSHOT_LLD OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
  endif()
  set(order ${PROJECT_SOURCE_DIR}/app/function_order.txt)
  # Names the list has but the program lacks are passed over: a stale list costs only speed.
  target_link_options(${target} PRIVATE -fuse-ld=lld LINKER:--symbol-ordering-file=${order}
    LINKER:--no-warn-symbol-ordering)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
endfunction()
