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
string(REGEX REPLACE "/+$" "" _engine_source_from_build "${_engine_source_from_build}")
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
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(EngineBuildSettings INTERFACE
            "-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/sanitizer-ignorelist.txt")
    endif()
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

# A shard fails when its run ends with more engine memory allocated than a
# run of no test (NativeTests checks this at exit).

function(_engine_add_shard_test name prefix category labels shard environment)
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
    _engine_write_fuzz_manifest()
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
        _engine_add_shard_test("${name}" "${prefix}" "unit;integration;regression" "${labels}" "${name}" "${environment}")
        if(perf)
            _engine_add_shard_test("${name}.Performance" "${prefix}" "performance" "performance;${labels}" "${name}" "${environment}")
        endif()
        if(stress)
            _engine_add_shard_test("${name}.Stress" "${prefix}" "stress" "stress;${labels}" "${name}" "${environment}")
        endif()
    endforeach()
endfunction()

# engine_fuzz_target(<name> <sources>... CORPUS <folder>)
# A fuzz target over one reader of outside data, beside the code it drives,
# with its seed corpus in <folder>. The sources define LLVMFuzzerTestOneInput.
# The fuzz preset (ENGINE_BUILD_FUZZERS, clang) links them with libFuzzer;
# `make fuzz` runs them. The sanitizer preset (ENGINE_BUILD_FUZZ_REPLAY) links
# them with the replay main instead and registers one CTest entry per target
# that feeds it its corpus once (label "fuzz-replay"). Other presets skip them.
option(ENGINE_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)
option(ENGINE_BUILD_FUZZ_REPLAY "Build the fuzz targets as corpus replay programs run by CTest" OFF)
if(ENGINE_BUILD_FUZZERS AND ENGINE_BUILD_FUZZ_REPLAY)
    message(FATAL_ERROR "ENGINE_BUILD_FUZZERS and ENGINE_BUILD_FUZZ_REPLAY exclude each other")
endif()
if(ENGINE_BUILD_FUZZERS AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The libFuzzer targets need clang (the fuzz preset)")
endif()
if(ENGINE_BUILD_FUZZERS OR ENGINE_BUILD_FUZZ_REPLAY)
    # Builds every fuzz target and nothing else: `make fuzz` needs no tests.
    add_custom_target(fuzzers)
endif()

function(engine_fuzz_target name)
    cmake_parse_arguments(FUZZ "" "CORPUS" "" ${ARGN})
    if(NOT ENGINE_BUILD_FUZZERS AND NOT ENGINE_BUILD_FUZZ_REPLAY)
        return()
    endif()
    if(NOT FUZZ_UNPARSED_ARGUMENTS OR NOT FUZZ_CORPUS)
        message(FATAL_ERROR "engine_fuzz_target(${name}): needs its sources and CORPUS <folder>")
    endif()
    get_filename_component(corpus "${FUZZ_CORPUS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT IS_DIRECTORY "${corpus}")
        message(FATAL_ERROR "engine_fuzz_target(${name}): no corpus folder ${corpus}")
    endif()

    add_executable(${name} ${FUZZ_UNPARSED_ARGUMENTS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzzers")
    add_dependencies(fuzzers ${name})
    if(ENGINE_BUILD_FUZZERS)
        target_link_libraries(${name} PRIVATE OzmarEngine)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_property(GLOBAL APPEND PROPERTY ENGINE_FUZZ_MANIFEST "${name}\t$<TARGET_FILE:${name}>\t${corpus}\n")
    else()
        target_link_libraries(${name} PRIVATE OzmarFuzzReplayMain OzmarEngine)
        add_test(NAME "FuzzReplay.${name}" COMMAND ${name} "${corpus}")
        set_tests_properties("FuzzReplay.${name}" PROPERTIES TIMEOUT 120 LABELS "fuzz-replay")
    endif()
endfunction()

# The list tools/run-fuzzers.sh reads: one line per target, name, program and
# corpus folder separated by tabs.
function(_engine_write_fuzz_manifest)
    if(ENGINE_BUILD_FUZZERS)
        get_property(lines GLOBAL PROPERTY ENGINE_FUZZ_MANIFEST)
        string(REPLACE ";" "" lines "${lines}")
        file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/fuzz-targets.txt" CONTENT "${lines}")
    endif()
endfunction()
