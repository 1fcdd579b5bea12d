# Managed assemblies, compiled with Debian's C# compiler.
find_program(ENGINE_CSHARP_COMPILER mcs REQUIRED)

# managed_assembly(<target> OUTPUT <file> SOURCES <.cs>... [REFERENCES <assembly>...] [UNSAFE])
# A library assembly with its debug symbols, built when the test programs are;
# UNSAFE allows unsafe code (fixed-size buffers, pointers).
function(managed_assembly target)
    cmake_parse_arguments(ASSEMBLY "UNSAFE" "OUTPUT" "SOURCES;REFERENCES" ${ARGN})
    set(sources "")
    foreach(source IN LISTS ASSEMBLY_SOURCES)
        list(APPEND sources "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endforeach()
    set(references "")
    foreach(reference IN LISTS ASSEMBLY_REFERENCES)
        list(APPEND references "-r:${reference}")
    endforeach()
    set(options "")
    if(ASSEMBLY_UNSAFE)
        list(APPEND options "-unsafe")
    endif()
    add_custom_command(OUTPUT "${ASSEMBLY_OUTPUT}" BYPRODUCTS "${ASSEMBLY_OUTPUT}.mdb"
        COMMAND "${ENGINE_CSHARP_COMPILER}" -nologo -target:library -debug -warnaserror ${options}
                ${references} "-out:${ASSEMBLY_OUTPUT}" ${sources}
        DEPENDS ${sources} ${ASSEMBLY_REFERENCES}
        COMMENT "Compiling managed assembly ${ASSEMBLY_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${ASSEMBLY_OUTPUT}")
    add_dependencies(OzmarEngineTests ${target})
endfunction()
