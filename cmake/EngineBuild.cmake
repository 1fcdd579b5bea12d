# Build settings shared by every engine target, and the helpers each folder's
# CMakeLists.txt uses to list its own sources.

set(ENGINE_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, 'address;undefined' or 'thread'")
set(ENGINE_TEST_TIMEOUT 600 CACHE STRING "CTest timeout in seconds for one test shard")

find_program(ENGINE_CCACHE ccache)
if(ENGINE_CCACHE)
    # The suites include a precompiled header; ccache caches such units only
    # when told that the header's macros and time stamps do not matter. The
    # sanitizer ignore list changes the code of every unit but is not on the
    # command line as a file ccache reads, so it is hashed as an extra file.
    set(_engine_launcher "${CMAKE_COMMAND}" -E env "CCACHE_SLOPPINESS=pch_defines,time_macros"
        "CCACHE_EXTRAFILES=${PROJECT_SOURCE_DIR}/cmake/sanitizer-ignorelist.txt" "${ENGINE_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${_engine_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_engine_launcher})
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

# lld links the test executable in less than half the time of the default
# linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" ENGINE_HAVE_LLD)
if(ENGINE_HAVE_LLD)
    target_link_options(EngineBuildSettings INTERFACE "-fuse-ld=lld")
endif()

# Every suite includes Runtime/Testing/Testing.h, which costs each of them
# about half a second to parse; it is parsed once instead.
option(ENGINE_PRECOMPILE_TEST_HEADER "Precompile Runtime/Testing/Testing.h for the built-in suites" ON)

# Batched builds: the engine library and the suites compile in batches of
# neighbouring sources, one compiler run per batch, so the headers they share
# are parsed once per batch rather than once per source. A source whose
# property ENGINE_COMPILE_ALONE is set stays out of every batch.
option(ENGINE_BATCH_BUILD "Compile the engine library and the suites in batches of neighbouring sources" OFF)
set(ENGINE_BATCH_BUILD_SIZE 16 CACHE STRING "Sources per batch of the batched build")

# A build that runs only some shards (the ThreadSanitizer preset runs the
# "concurrency" ones) compiles only their suites: the suite files under the
# source prefix of a shard that carries one of these labels, or only its
# threaded suites where the shard lists them. Files that hold no suite
# (fixtures, test support) are always compiled.
set(ENGINE_TEST_LABELS "" CACHE STRING "Compile and register only the shards with one of these labels (empty: all)")

if(ENGINE_SANITIZE)
    string(REPLACE ";" "," _engine_sanitizers "${ENGINE_SANITIZE}")
    target_compile_options(EngineBuildSettings INTERFACE
        "-fsanitize=${_engine_sanitizers}" -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(EngineBuildSettings INTERFACE "-fsanitize=${_engine_sanitizers}")
    # Sanitized programs only run the tests, where address-space randomisation
    # buys nothing: linked at a fixed address, a test process does not apply
    # the two million relative relocations of a position-independent one each
    # time it starts (a tenth of its start-up).
    target_link_options(EngineBuildSettings INTERFACE "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND "address" IN_LIST ENGINE_SANITIZE AND NOT ENGINE_BUILD_FUZZERS)
        # The runtime as a library of its own: the leak checker matches the
        # managed runtime's leaks by library name only after naming the
        # allocation's first frame, the allocator itself, which is then in a
        # small library rather than in the test program, whose symbols would
        # take the symboliser half a second to load at every exit.
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libclang_rt.asan-x86_64.so
            OUTPUT_VARIABLE _engine_asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(IS_ABSOLUTE "${_engine_asan_runtime}" AND EXISTS "${_engine_asan_runtime}")
            get_filename_component(_engine_asan_runtime_folder "${_engine_asan_runtime}" DIRECTORY)
            target_link_options(EngineBuildSettings INTERFACE -shared-libsan "-Wl,-rpath,${_engine_asan_runtime_folder}")
        endif()
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(EngineBuildSettings INTERFACE
            "-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/sanitizer-ignorelist.txt")
    endif()
endif()

# engine_sources(<files relative to the calling folder>...)
function(engine_sources)
    target_sources(OzmarEngine PRIVATE ${ARGN})
endfunction()

# engine_sources_optimized_under_sanitizers(<files relative to the calling folder>...):
# engine sources that nearly every test runs through many times (the memory
# manager and its allocators) and so compile at -O1 in the unoptimised
# sanitizer build, still instrumented: each test process allocates hundreds of
# thousands of times before its first test.
function(engine_sources_optimized_under_sanitizers)
    if(ENGINE_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
        set_source_files_properties(${ARGN} TARGET_DIRECTORY OzmarEngine PROPERTIES COMPILE_OPTIONS "-O1")
    endif()
endfunction()

# engine_test_sources(<files relative to the calling folder>...): built-in suites.
function(engine_test_sources)
    target_sources(OzmarEngineTests PRIVATE ${ARGN})
endfunction()

# engine_test_shard(<name> <source prefix> [LABELS <label>...] [THREADED_SUITES <file>...]
#                   [ENVIRONMENT <VAR=value>...] [PERFORMANCE] [STRESS] [SECONDS <n>])
# One CTest entry that runs, in its own process, the built-in tests whose
# source file starts with the prefix ("./Runtime/Core/"). The default entry runs
# the unit, integration and regression categories; PERFORMANCE and STRESS add
# entries for those categories, labelled so the default CI run leaves them out.
# SECONDS gives, for a shard that runs far longer than most, about how long it
# takes on two cores under the slower of the two sanitizers: CTest starts the
# longest entries first, so that a fresh build folder (which has no record of
# earlier run times) does not end its run waiting for one started last.
# THREADED_SUITES names, relative to the calling folder, the shard's suite
# files whose tests run code on more than one thread. A build limited by
# ENGINE_TEST_LABELS then compiles only those of the shard's suite files
# rather than every one under the prefix; the entry stays the same and runs
# the suites compiled. Without the list the whole prefix is compiled. Every
# build checks that each listed file is a suite file under the prefix.
function(engine_test_shard name prefix)
    cmake_parse_arguments(SHARD "PERFORMANCE;STRESS" "SECONDS" "LABELS;THREADED_SUITES;ENVIRONMENT" ${ARGN})
    set(threaded "")
    foreach(file IN LISTS SHARD_THREADED_SUITES)
        get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        _engine_under_source_prefix("${path}" "${prefix}" under)
        if(NOT under)
            message(FATAL_ERROR "engine_test_shard(${name}): ${file} is not under the prefix ${prefix}")
        endif()
        _engine_is_suite_file("${path}" suite)
        if(NOT suite)
            message(FATAL_ERROR "engine_test_shard(${name}): ${file} is not a suite file")
        endif()
        list(APPEND threaded "${path}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY ENGINE_TEST_SHARDS "${name}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_PREFIX "${prefix}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_THREADED_SUITES "${threaded}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_LABELS "${SHARD_LABELS}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_PERFORMANCE "${SHARD_PERFORMANCE}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_STRESS "${SHARD_STRESS}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_ENVIRONMENT "${SHARD_ENVIRONMENT}")
    set_property(GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_SECONDS "${SHARD_SECONDS}")
endfunction()

# A shard fails when its run ends with more engine memory allocated than a
# run of no test (NativeTests checks this at exit).

function(_engine_add_shard_test name prefix category labels shard environment)
    add_test(NAME "${name}"
        COMMAND NativeTests -runNativeTests -nativeTestsCategory ${category}
                -nativeTestsSourcePrefix "${prefix}" -nativeTestsRequireTests)
    set_tests_properties("${name}" PROPERTIES TIMEOUT ${ENGINE_TEST_TIMEOUT} LABELS "${labels}")
    # The suites' scratch folders have fixed names under the temporary
    # folder; a folder of its own per entry keeps shards that run at the
    # same time from removing each other's.
    set(scratch "${CMAKE_BINARY_DIR}/TestTemporaryFolders/${name}")
    file(MAKE_DIRECTORY "${scratch}")
    list(APPEND environment "TMPDIR=${scratch}")
    get_property(seconds GLOBAL PROPERTY ENGINE_TEST_SHARD_${shard}_SECONDS)
    if(seconds)
        set_tests_properties("${name}" PROPERTIES COST ${seconds})
    endif()
    if(environment)
        set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${environment}")
    endif()
endfunction()

# True when a shard's labels meet ENGINE_TEST_LABELS (always when that is empty).
function(_engine_shard_selected name out)
    set(${out} TRUE PARENT_SCOPE)
    if(NOT ENGINE_TEST_LABELS)
        return()
    endif()
    get_property(labels GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_LABELS)
    foreach(label IN LISTS ENGINE_TEST_LABELS)
        if(label IN_LIST labels)
            return()
        endif()
    endforeach()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# True when the absolute path lies under a shard's source prefix
# ("./Runtime/Core/"), as the test harness matches it.
function(_engine_under_source_prefix path prefix out)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    string(FIND "./${relative}" "${prefix}" at)
    if(at EQUAL 0)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# True when the source declares tests or suites.
function(_engine_is_suite_file path out)
    set(${out} FALSE PARENT_SCOPE)
    if(path MATCHES "\\.(cpp|cc|c)$" AND EXISTS "${path}")
        file(STRINGS "${path}" declarations LIMIT_COUNT 1
            REGEX "^[ \t]*[A-Z_]*(TEST|SUITE)[A-Z_]*[ \t]*\\(")
        if(declarations)
            set(${out} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

# Drops from the suites' object library every suite file that no selected
# shard runs: one not under the prefix of a selected shard, or, for a
# selected shard that lists its threaded suites, not among them.
function(_engine_select_test_sources)
    if(NOT ENGINE_TEST_LABELS)
        return()
    endif()
    set(prefixes "")
    set(listed "")
    get_property(shards GLOBAL PROPERTY ENGINE_TEST_SHARDS)
    foreach(name IN LISTS shards)
        _engine_shard_selected("${name}" selected)
        if(selected)
            get_property(threaded GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_THREADED_SUITES)
            if(threaded)
                list(APPEND listed ${threaded})
            else()
                get_property(prefix GLOBAL PROPERTY ENGINE_TEST_SHARD_${name}_PREFIX)
                list(APPEND prefixes "${prefix}")
            endif()
        endif()
    endforeach()

    get_target_property(sources OzmarEngineTests SOURCES)
    set(kept "")
    set(dropped 0)
    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
        set(keep TRUE)
        _engine_is_suite_file("${path}" suite)
        if(suite AND NOT path IN_LIST listed)
            set(keep FALSE)
            foreach(prefix IN LISTS prefixes)
                _engine_under_source_prefix("${path}" "${prefix}" keep)
                if(keep)
                    break()
                endif()
            endforeach()
        endif()
        if(keep)
            list(APPEND kept "${source}")
        else()
            math(EXPR dropped "${dropped} + 1")
        endif()
    endforeach()
    set_property(TARGET OzmarEngineTests PROPERTY SOURCES "${kept}")
    message(STATUS "Suites of the shards labelled ${ENGINE_TEST_LABELS} only: ${dropped} suite files left out")
endfunction()

# A suite file with definitions or options of its own could not use the
# header precompiled without them (the compiler would warn and parse it).
function(_engine_skip_precompiled_header_for_own_flags)
    get_target_property(sources OzmarEngineTests SOURCES)
    foreach(source IN LISTS sources)
        get_source_file_property(definitions "${source}" TARGET_DIRECTORY OzmarEngineTests COMPILE_DEFINITIONS)
        get_source_file_property(options "${source}" TARGET_DIRECTORY OzmarEngineTests COMPILE_OPTIONS)
        # A batched source's definitions are written into its batch, after
        # the precompiled header.
        if(definitions AND ENGINE_BATCH_BUILD AND source MATCHES "\\.(cpp|cc|cxx)$")
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
            _engine_batch_settings(OzmarEngineTests "${path}" settings alone)
            if(NOT alone)
                set(definitions "")
            endif()
        endif()
        if(definitions OR options)
            set_source_files_properties("${source}" TARGET_DIRECTORY OzmarEngineTests PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

# The suites a source opens, as "UNIT_TEST_SUITE.Name".
function(_engine_suites_opened_by path out)
    file(STRINGS "${path}" openings REGEX "^[ \t]*[A-Z_]*TEST_SUITE[ \t]*\\([ \t]*[A-Za-z0-9_]+")
    set(suites "")
    foreach(opening IN LISTS openings)
        string(REGEX REPLACE "^[ \t]*([A-Z_]*TEST_SUITE)[ \t]*\\([ \t]*([A-Za-z0-9_]+).*" "\\1.\\2" suite "${opening}")
        list(APPEND suites "${suite}")
    endforeach()
    set(${out} "${suites}" PARENT_SCOPE)
endfunction()

# Writes a generated source only when its content changed, so that what
# includes it is not rebuilt.
function(_engine_write_if_changed path content)
    set(previous "")
    if(EXISTS "${path}")
        file(READ "${path}" previous)
    endif()
    if(NOT previous STREQUAL content)
        file(WRITE "${path}" "${content}")
    endif()
endfunction()

# The source properties that decide how a source compiles, besides its
# definitions; sources batch together only when these are alike, and the
# batch takes them over.
set(_ENGINE_BATCH_SETTINGS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_PRECOMPILE_HEADERS)

# The source that compiles the batch's sources as one unit: written only when
# its content changed, so an unchanged batch is not rebuilt. Each source's own
# definitions are defined just before it and undefined after it, as its
# command line would have given them. A batch of one source without
# definitions is that source itself. The batch gets the settings its sources
# share (settings: property and value pairs, separated by "|").
function(_engine_batch_source target index files settings out)
    list(LENGTH files count)
    if(count EQUAL 1)
        get_source_file_property(definitions "${files}" TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
        if(NOT definitions)
            set(${out} "${files}" PARENT_SCOPE)
            return()
        endif()
    endif()
    set(content "// Generated by cmake/EngineBuild.cmake: these sources compiled as one unit.\n")
    foreach(file IN LISTS files)
        get_source_file_property(definitions "${file}" TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
        set(names "")
        if(definitions)
            foreach(definition IN LISTS definitions)
                if(definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
                    string(APPEND content "#define ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
                    list(APPEND names "${CMAKE_MATCH_1}")
                else()
                    string(APPEND content "#define ${definition} 1\n")
                    list(APPEND names "${definition}")
                endif()
            endforeach()
        endif()
        string(APPEND content "#include \"${file}\"\n")
        foreach(name IN LISTS names)
            string(APPEND content "#undef ${name}\n")
        endforeach()
    endforeach()
    set(path "${PROJECT_BINARY_DIR}/Batches/${target}/Batch${index}.cpp")
    if(content MATCHES "\\$<")
        # Definitions that name built files (a fixture library's path) are
        # known only when the build files are generated; CMake writes the
        # batch then, and only when its content changed.
        file(GENERATE OUTPUT "${path}" CONTENT "${content}")
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES GENERATED ON)
    else()
        _engine_write_if_changed("${path}" "${content}")
    endif()
    set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    string(REPLACE "|" ";" pairs "${settings}")
    while(pairs)
        list(POP_FRONT pairs property value)
        string(REPLACE "\\;" ";" value "${value}")
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES ${property} "${value}")
    endwhile()
    set(${out} "${path}" ${files} PARENT_SCOPE)
endfunction()

# The settings of a source as _engine_batch_source takes them ("" when it has
# none of its own); sets <alone> when the source cannot join a batch: it is
# marked ENGINE_COMPILE_ALONE, is no source of the target's own, or its
# settings depend on the configuration.
function(_engine_batch_settings target path settings_out alone_out)
    set(alone FALSE)
    foreach(property ENGINE_COMPILE_ALONE HEADER_FILE_ONLY GENERATED)
        get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
        if(value)
            set(alone TRUE)
        endif()
    endforeach()
    get_property(shared GLOBAL PROPERTY ENGINE_SOURCES_SHARED_OUTSIDE_BATCHES)
    if(path IN_LIST shared)
        set(alone TRUE)
    endif()
    set(settings "")
    foreach(property IN LISTS _ENGINE_BATCH_SETTINGS)
        get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
        if(value)
            if(value MATCHES "\\$<|\\|")
                set(alone TRUE)
            endif()
            string(REPLACE ";" "\\;" value "${value}")
            string(APPEND settings "|${property}|${value}")
        endif()
    endforeach()
    string(REGEX REPLACE "^\\|" "" settings "${settings}")
    set(${settings_out} "${settings}" PARENT_SCOPE)
    set(${alone_out} ${alone} PARENT_SCOPE)
endfunction()

# Puts the target's C++ sources into batches of up to
# ENGINE_BATCH_BUILD_SIZE neighbours. A batch takes the place of its
# first source, so objects link, and tests register and run, in the order
# the sources are listed. Neighbours batch together only when their options,
# include folders and precompiled-header use are alike; a source marked
# ENGINE_COMPILE_ALONE is compiled alone and ends the batch before it. A suite
# opened again (the same suite may span sources) starts a new batch, since
# each opening defines the suite's name.
function(_engine_batch_sources target)
    get_target_property(sources ${target} SOURCES)
    set(result "")
    set(batch "")
    set(batch_suites "")
    set(batch_settings "")
    set(index 0)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
            # Headers and C sources stay where they are.
            list(APPEND result "${source}")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
        _engine_batch_settings(${target} "${path}" settings alone)
        set(suites "")
        if(NOT alone)
            _engine_suites_opened_by("${path}" suites)
        endif()
        list(LENGTH batch count)
        set(full FALSE)
        if(alone OR count GREATER_EQUAL ENGINE_BATCH_BUILD_SIZE OR NOT settings STREQUAL batch_settings)
            set(full TRUE)
        endif()
        foreach(suite IN LISTS suites)
            if(suite IN_LIST batch_suites)
                set(full TRUE)
            endif()
        endforeach()
        if(full AND batch)
            _engine_batch_source(${target} ${index} "${batch}" "${batch_settings}" batched)
            list(APPEND result ${batched})
            math(EXPR index "${index} + 1")
            set(batch "")
            set(batch_suites "")
        endif()
        if(alone)
            list(APPEND result "${source}")
        else()
            list(APPEND batch "${path}")
            list(APPEND batch_suites ${suites})
            set(batch_settings "${settings}")
        endif()
    endforeach()
    if(batch)
        _engine_batch_source(${target} ${index} "${batch}" "${batch_settings}" batched)
        list(APPEND result ${batched})
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES "${result}")
endfunction()

# Called once at the end of the top-level CMakeLists.txt, after every folder
# has declared its shards.
function(engine_finalize_test_registration)
    _engine_write_fuzz_manifest()
    _engine_link_fuzz_replay()
    _engine_select_test_sources()
    if(ENGINE_PRECOMPILE_TEST_HEADER)
        target_precompile_headers(OzmarEngineTests PRIVATE
            "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/Runtime/Testing/Testing.h>")
        # clang records the headers' time stamps in the precompiled header and
        # refuses one whose headers look newer, which a cached one from another
        # checkout always does.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            target_compile_options(OzmarEngineTests PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
        endif()
        _engine_skip_precompiled_header_for_own_flags()
    endif()
    if(ENGINE_BATCH_BUILD)
        _engine_batch_sources(OzmarEngine)
        _engine_batch_sources(OzmarEngineTests)
        # GCC takes a batched source for a header and warns about its types
        # that derive from file-local ones, which is fine in a source file.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(OzmarEngine PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
            target_compile_options(OzmarEngineTests PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
        endif()
    endif()
    # The list of every registered test holds only for a build of all suites.
    if(NOT ENGINE_TEST_LABELS)
        add_test(NAME RegisteredTests
            COMMAND "${PROJECT_SOURCE_DIR}/tools/check-registered-tests.sh" $<TARGET_FILE:NativeTests>
                    "${PROJECT_SOURCE_DIR}/tools/registered-tests.txt")
        set_tests_properties(RegisteredTests PROPERTIES TIMEOUT 120)
    endif()

    get_property(shards GLOBAL PROPERTY ENGINE_TEST_SHARDS)
    foreach(name IN LISTS shards)
        _engine_shard_selected("${name}" selected)
        if(NOT selected)
            continue()
        endif()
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
# The fuzz preset (ENGINE_BUILD_FUZZERS, clang) links each target with
# libFuzzer into a program of its own; `make fuzz` runs them. The sanitizer
# preset (ENGINE_BUILD_FUZZ_REPLAY) makes each target an object library whose
# entry is renamed, links them all into one replay program,
# `fuzzers/FuzzReplay <target> <inputs>...`, and registers one CTest entry per
# target that feeds it its corpus once (label "fuzz-replay"); one program
# instead of one per target saves a sanitized link and the shared support
# sources' compiles per target. Other presets skip them.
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

    if(ENGINE_BUILD_FUZZERS)
        add_executable(${name} ${FUZZ_UNPARSED_ARGUMENTS})
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzzers")
        add_dependencies(fuzzers ${name})
        target_link_libraries(${name} PRIVATE OzmarEngine)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_property(GLOBAL APPEND PROPERTY ENGINE_FUZZ_MANIFEST "${name}\t$<TARGET_FILE:${name}>\t${corpus}\n")
    else()
        # A target of its own, so the folder can still give it definitions,
        # include folders and dependencies; _engine_link_fuzz_replay links it.
        add_library(${name} OBJECT ${FUZZ_UNPARSED_ARGUMENTS})
        target_link_libraries(${name} PRIVATE OzmarEngine)
        set_property(GLOBAL APPEND PROPERTY ENGINE_FUZZ_REPLAY_TARGETS "${name}")
        add_test(NAME "FuzzReplay.${name}" COMMAND $<TARGET_FILE:FuzzReplay> "${name}" "${corpus}")
        set_tests_properties("FuzzReplay.${name}" PROPERTIES TIMEOUT 120 LABELS "fuzz-replay")
    endif()
endfunction()

# What decides how a fuzz target compiles one of its sources: the target's
# settings and the source's own, as the target sees them.
function(_engine_fuzz_source_settings target path out)
    set(settings "")
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES LINK_LIBRARIES)
        get_target_property(value ${target} ${property})
        string(APPEND settings "${property}=${value}\n")
    endforeach()
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
        string(APPEND settings "SOURCE_${property}=${value}\n")
    endforeach()
    set(${out} "${settings}" PARENT_SCOPE)
endfunction()

# The replay program: every fuzz target's object library, its entry renamed
# to OzmarFuzzReplay_<name>, and a generated table from names to entries.
# A source that several targets list (test support such as the managed
# runtime fixture) and that they all compile alike is taken out of them and
# compiled once, into a support library with their settings. None of these
# libraries is batched, so two targets' file-local helpers never meet.
function(_engine_link_fuzz_replay)
    get_property(targets GLOBAL PROPERTY ENGINE_FUZZ_REPLAY_TARGETS)
    if(NOT ENGINE_BUILD_FUZZ_REPLAY OR NOT targets)
        return()
    endif()
    list(SORT targets)

    # Which targets list each source, by absolute path.
    set(paths "")
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} SOURCES)
        get_target_property(folder ${target} SOURCE_DIR)
        set(absolute_${target} "")
        foreach(source IN LISTS sources)
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
            string(MAKE_C_IDENTIFIER "${path}" id)
            list(APPEND listers_${id} ${target})
            list(APPEND absolute_${target} "${path}")
            list(APPEND paths "${path}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES paths)

    # Shared sources compiled alike go to one support library per settings.
    set(supports "")
    foreach(path IN LISTS paths)
        string(MAKE_C_IDENTIFIER "${path}" id)
        list(LENGTH listers_${id} count)
        if(count LESS 2 OR NOT path MATCHES "\\.(cpp|cc|cxx|c)$")
            continue()
        endif()
        list(GET listers_${id} 0 first)
        _engine_fuzz_source_settings(${first} "${path}" settings)
        set(alike TRUE)
        foreach(target IN LISTS listers_${id})
            _engine_fuzz_source_settings(${target} "${path}" other)
            if(NOT other STREQUAL settings)
                set(alike FALSE)
            endif()
        endforeach()
        if(NOT alike)
            continue()
        endif()
        set(support "")
        foreach(candidate IN LISTS supports)
            if(settings_${candidate} STREQUAL settings)
                set(support ${candidate})
            endif()
        endforeach()
        if(NOT support)
            list(LENGTH supports index)
            set(support FuzzReplaySupport${index})
            list(APPEND supports ${support})
            set(settings_${support} "${settings}")
            add_library(${support} OBJECT)
            foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
                get_target_property(value ${first} ${property})
                if(value)
                    set_property(TARGET ${support} PROPERTY ${property} "${value}")
                endif()
            endforeach()
        endif()
        target_sources(${support} PRIVATE "${path}")
        # Source properties are kept per folder, and the support library
        # shares its folder with the suites: batching the source there would
        # take it out of this library too.
        set_property(GLOBAL APPEND PROPERTY ENGINE_SOURCES_SHARED_OUTSIDE_BATCHES "${path}")
        foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
            get_source_file_property(value "${path}" TARGET_DIRECTORY ${first} ${property})
            if(value)
                set_source_files_properties("${path}" TARGET_DIRECTORY ${support} PROPERTIES ${property} "${value}")
            endif()
        endforeach()
        foreach(target IN LISTS listers_${id})
            list(REMOVE_ITEM absolute_${target} "${path}")
            get_target_property(dependencies ${target} MANUALLY_ADDED_DEPENDENCIES)
            if(dependencies)
                add_dependencies(${support} ${dependencies})
            endif()
        endforeach()
    endforeach()

    set(declarations "")
    set(entries "")
    foreach(target IN LISTS targets)
        if(NOT absolute_${target})
            message(FATAL_ERROR "engine_fuzz_target(${target}): every source is listed by other targets too; its entry needs a source of its own")
        endif()
        set_property(TARGET ${target} PROPERTY SOURCES "${absolute_${target}}")
        target_compile_definitions(${target} PRIVATE "LLVMFuzzerTestOneInput=OzmarFuzzReplay_${target}")
        string(APPEND declarations "extern \"C\" int OzmarFuzzReplay_${target}(const uint8_t* data, size_t size);\n")
        string(APPEND entries "    { \"${target}\", &OzmarFuzzReplay_${target} },\n")
    endforeach()
    set(content "// Generated by cmake/EngineBuild.cmake: the fuzz targets of the replay program.\n")
    string(APPEND content "#include \"Runtime/Testing/Fuzzing/FuzzReplayTargets.h\"\n\n${declarations}\n")
    string(APPEND content "const FuzzReplayTarget kFuzzReplayTargets[] = {\n${entries}};\n")
    string(APPEND content "const size_t kFuzzReplayTargetCount = sizeof(kFuzzReplayTargets) / sizeof(kFuzzReplayTargets[0]);\n")
    set(table "${PROJECT_BINARY_DIR}/FuzzReplay/FuzzReplayTargets.cpp")
    _engine_write_if_changed("${table}" "${content}")

    add_executable(FuzzReplay "${table}")
    set_target_properties(FuzzReplay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzzers")
    target_link_libraries(FuzzReplay PRIVATE OzmarFuzzReplayMain ${targets} ${supports} OzmarEngine)
    add_dependencies(fuzzers FuzzReplay)
    list(LENGTH targets target_count)
    list(LENGTH supports support_count)
    message(STATUS "Fuzz replay program: ${target_count} targets, ${support_count} support libraries")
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
