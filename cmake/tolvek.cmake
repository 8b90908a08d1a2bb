# Shared settings for every Tolvek target.

set(TOLVEK_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# tolvek_library(name folder [DEPS ...]): a static library over every source below folder.
function(tolvek_library name folder)
    cmake_parse_arguments(ARG "UNITY" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${folder}/*.cpp ${folder}/*.c ${folder}/*.h)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE
            ${PROJECT_SOURCE_DIR}/zoru/source ${PROJECT_SOURCE_DIR}/source)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${folder}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC
        ${PROJECT_SOURCE_DIR}/zoru/source ${PROJECT_SOURCE_DIR}/source)
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TOLVEK_WARNINGS}>)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(TOLVEK_UNITY_BUILD AND ARG_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
endfunction()

# The headers nearly every test file parses, precompiled once per test executable.
set(TOLVEK_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <algorithm> <array> <cmath> <cstdint> <cstring>
    <filesystem> <fstream> <functional> <map> <memory> <sstream> <string> <vector> <support/log_capture.h>
    <support/test_paths.h>)

# tolvek_test(name folder DEPS ... [PCH headers...]): one GoogleTest executable per library; PCH names
# the library's own heavy headers that most of its test files include.
function(tolvek_test name folder)
    cmake_parse_arguments(ARG "" "" "DEPS;PCH" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    # Each test folder's own fixtures, and the game's data set for tests that load our materials
    # (support/test_paths.h).
    set(paths ${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp)
    file(CONFIGURE OUTPUT ${paths} CONTENT
        "// Written by the build: where ${name} finds its data.\nconst char* TolvekDataDir() { return \"${PROJECT_SOURCE_DIR}/data\"; }\nconst char* TolvekTestDataDir() { return \"${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data\"; }\n")
    add_executable(${name} ${sources} ${paths})
    set_source_files_properties(${paths} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    # Test code itself is light: line tables and light optimisation halve its compile time, while the
    # libraries under test keep the build type's flags.
    target_compile_options(${name} PRIVATE ${TOLVEK_WARNINGS} -O1 -g1)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_precompile_headers(${name} PRIVATE ${TOLVEK_TEST_PCH} ${ARG_PCH})
    # Test files build eight to a unity batch (their file-local names must differ within the folder); the
    # warning about file-local types in test classes is meant for headers and misreads a batch.
    if(TOLVEK_UNITY_BUILD)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    # A precompiled header records the absolute paths of the headers it holds, so the compiler cache must
    # not hand one checkout's test files to another: the checkout's folder is part of their command line.
    target_compile_definitions(${name} PRIVATE TOLVEK_CHECKOUT="${PROJECT_SOURCE_DIR}")
    # A unit test takes seconds; one that hangs fails after five minutes and names itself, rather than
    # holding the whole run.
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300)
endfunction()
