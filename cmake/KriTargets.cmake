# Helpers shared by every CMakeLists.txt of the project.

# Compiler warnings for the project's own targets.
function(kri_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(KRI_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kri_library(NAME [DEPS lib...]): a static library of every .cpp/.c file in the calling folder.
function(kri_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    # Header-only until its first source lands.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${KRI_INCLUDE_DIRS})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  target_include_directories(${name} PUBLIC ${KRI_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  kri_warnings(${name})
endfunction()

# kri_gtest(NAME [LIBS lib...]): one GoogleTest binary of every .cpp file in the calling folder, registered with CTest,
# each test labelled NAME, linked with the test support library (tests/support). The binary sees KRI_SOURCE_DIR and
# KRI_TESTDATA_DIR (set in the top CMakeLists.txt) as string macros.
function(kri_gtest name)
  cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
  find_package(GTest REQUIRED)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "${name}: no test sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${KRI_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kri_test_support GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    KRI_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KRI_TESTDATA_DIR="${KRI_TESTDATA_DIR}")
  kri_warnings(${name})
  include(GoogleTest)
  # Each test carries its binary's name as a label, so that a run can pick whole suites (ctest -L).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name} ${ARG_PROPERTIES})
endfunction()

macro(kri_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
function(kri_add_all_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
