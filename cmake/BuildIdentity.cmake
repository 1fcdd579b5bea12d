# engine_build_identity(<source>): stamps the build's branch, version, revision
# and time into one source file at configure time; a new commit or branch
# re-runs the configure step. Honours SOURCE_DATE_EPOCH for reproducible builds.
function(engine_build_identity source)
    set(OZMAR_ENGINE_VERSION "6.0.0")
    set(_ozmar_build_branch "unknown")
    set(_ozmar_build_revision "unknown")
    set(_ozmar_build_numeric_revision 0)
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --abbrev-ref HEAD
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE _ozmar_git_branch
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _ozmar_git_result)
        if(_ozmar_git_result EQUAL 0)
            set(_ozmar_build_branch "${_ozmar_git_branch}")
        endif()
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=12 HEAD
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE _ozmar_git_revision
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _ozmar_git_result)
        if(_ozmar_git_result EQUAL 0)
            set(_ozmar_build_revision "${_ozmar_git_revision}")
        endif()
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE _ozmar_git_count
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _ozmar_git_result)
        if(_ozmar_git_result EQUAL 0)
            set(_ozmar_build_numeric_revision "${_ozmar_git_count}")
        endif()
        foreach(_ozmar_git_file HEAD logs/HEAD)
            if(EXISTS "${PROJECT_SOURCE_DIR}/.git/${_ozmar_git_file}")
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/.git/${_ozmar_git_file}")
            endif()
        endforeach()
    endif()
    # Honours SOURCE_DATE_EPOCH for reproducible builds.
    string(TIMESTAMP _ozmar_build_time "%s" UTC)
    set_source_files_properties(${source} TARGET_DIRECTORY OzmarEngine PROPERTIES COMPILE_DEFINITIONS
        "OZMAR_BUILD_BRANCH=\"${_ozmar_build_branch}\";OZMAR_BUILD_VERSION=\"${OZMAR_ENGINE_VERSION}\";OZMAR_BUILD_REVISION=\"${_ozmar_build_revision}\";OZMAR_BUILD_NUMERIC_REVISION=${_ozmar_build_numeric_revision};OZMAR_BUILD_TIME=${_ozmar_build_time}")
    # Its definitions change with every commit and configure; alone, only it
    # is compiled again then, not a batch of neighbours.
    set_source_files_properties(${source} TARGET_DIRECTORY OzmarEngine PROPERTIES ENGINE_COMPILE_ALONE ON)
endfunction()
