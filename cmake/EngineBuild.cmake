# Build settings shared by every engine target, and the helpers each folder's
# CMakeLists.txt uses to list its own sources.

set(ENGINE_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, 'address;undefined' or 'thread'")
set(ENGINE_TEST_TIMEOUT 600 CACHE STRING "CTest timeout in seconds for one test shard")

find_program(ENGINE_CCACHE ccache)
if(ENGINE_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${ENGINE_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ENGINE_CCACHE}")
endif()

find_package(Threads REQUIRED)

add_library(EngineBuildSettings INTERFACE)
target_include_directories(EngineBuildSettings INTERFACE "${PROJECT_SOURCE_DIR}")
# Source locations (test registration, failure reports, log records) are
# recorded relative to the source root: "./Runtime/...". The second map covers
# a compiler launcher that hands the compiler relative paths (ccache with
# CCACHE_BASEDIR set).
file(RELATIVE_PATH _engine_source_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
# Some CMake versions end the relative path with a slash, others do not.
string(REGEX REPLACE "/$" "" _engine_source_from_build "${_engine_source_from_build}")
target_compile_options(EngineBuildSettings INTERFACE
    -Wall -Wextra
    "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=./"
    "-fmacro-prefix-map=${_engine_source_from_build}/=./")
target_link_libraries(EngineBuildSettings INTERFACE Threads::Threads ${CMAKE_DL_LIBS})

if(ENGINE_SANITIZE)
    string(REPLACE ";" "," _engine_sanitizers "${ENGINE_SANITIZE}")
    target_compile_options(EngineBuildSettings INTERFACE
        "-fsanitize=${_engine_sanitizers}" -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(EngineBuildSettings INTERFACE "-fsanitize=${_engine_sanitizers}")
endif()

# engine_sources(<files relative to the calling folder>...)
function(engine_sources)
    target_sources(OzmarEngine PRIVATE ${ARGN})
endfunction()

# engine_test_sources(<files relative to the calling folder>...): built-in suites.
function(engine_test_sources)
    target_sources(OzmarEngineTests PRIVATE ${ARGN})
endfunction()

# engine_test_shard(<name> <source prefix> [LABELS <label>...] [ENVIRONMENT <VAR=value>...] [PERFORMANCE] [STRESS])
# One CTest entry that runs, in its own process, the built-in tests whose
# source file starts with the prefix ("./Runtime/Core/"). The default entry runs
# the unit, integration and regression categories; PERFORMANCE and STRESS add
# entries for those categories, labelled so the default CI run leaves them out.
function(engine_test_shard name prefix)
    cmake_parse_arguments(SHARD "PERFORMANCE;STRESS" "" "LABELS;ENVIRONMENT" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY ENGINE_TEST_SHARDS "${name}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_PREFIX "${prefix}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_LABELS "${SHARD_LABELS}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_PERFORMANCE "${SHARD_PERFORMANCE}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_STRESS "${SHARD_STRESS}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_ENVIRONMENT "${SHARD_ENVIRONMENT}")
endfunction()

function(_engine_add_shard_test name prefix category labels environment)
    add_test(NAME "${name}"
        COMMAND NativeTests -runNativeTests -nativeTestsCategory ${category}
                -nativeTestsSourcePrefix "${prefix}" -nativeTestsRequireTests)
    set_tests_properties("${name}" PROPERTIES TIMEOUT ${ENGINE_TEST_TIMEOUT} LABELS "${labels}")
    if(environment)
        set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${environment}")
    endif()
endfunction()

# Called once at the end of the top-level CMakeLists.txt, after every folder
# has declared its shards.
function(engine_finalize_test_registration)
    add_test(NAME RegisteredTests
        COMMAND "${PROJECT_SOURCE_DIR}/tools/check-registered-tests.sh" $<TARGET_FILE:NativeTests>
                "${PROJECT_SOURCE_DIR}/tools/registered-tests.txt")
    set_tests_properties(RegisteredTests PROPERTIES TIMEOUT 120)

    get_property(shards GLOBAL PROPERTY ENGINE_TEST_SHARDS)
    foreach(name IN LISTS shards)
        get_property(prefix GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_PREFIX)
        get_property(labels GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_LABELS)
        get_property(perf GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_PERFORMANCE)
        get_property(stress GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_STRESS)
        get_property(environment GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_ENVIRONMENT)
        _engine_add_shard_test("${name}" "${prefix}" "unit;integration;regression" "${labels}" "${environment}")
        if(perf)
            _engine_add_shard_test("${name}.Performance" "${prefix}" "performance" "performance;${labels}" "${environment}")
        endif()
        if(stress)
            _engine_add_shard_test("${name}.Stress" "${prefix}" "stress" "stress;${labels}" "${environment}")
        endif()
    endforeach()
endfunction()

# engine_fuzz_target(<name> <sources>... CORPUS <folder>)
# A libFuzzer target over one reader of outside data, beside the code it
# drives, with its seed corpus in <folder>. Only the fuzz preset builds them.
option(ENGINE_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)
function(engine_fuzz_target name)
    cmake_parse_arguments(FUZZ "" "CORPUS" "" ${ARGN})
    if(NOT ENGINE_BUILD_FUZZERS)
        return()
    endif()
    message(FATAL_ERROR "engine_fuzz_target: fuzz targets are not built yet")
endfunction()
