# Managed assemblies, compiled with Debian's C# compiler.
find_program(ENGINE_CSHARP_COMPILER mcs REQUIRED)

# managed_assembly(<target> OUTPUT <file> SOURCES <.cs>... [REFERENCES <assembly>...])
# A library assembly with its debug symbols, built when the test programs are.
function(managed_assembly target)
    cmake_parse_arguments(ASSEMBLY "" "OUTPUT" "SOURCES;REFERENCES" ${ARGN})
    set(sources "")
    foreach(source IN LISTS ASSEMBLY_SOURCES)
        list(APPEND sources "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endforeach()
    set(references "")
    foreach(reference IN LISTS ASSEMBLY_REFERENCES)
        list(APPEND references "-r:${reference}")
    endforeach()
    add_custom_command(OUTPUT "${ASSEMBLY_OUTPUT}" BYPRODUCTS "${ASSEMBLY_OUTPUT}.mdb"
        COMMAND "${ENGINE_CSHARP_COMPILER}" -nologo -target:library -debug -warnaserror
                ${references} "-out:${ASSEMBLY_OUTPUT}" ${sources}
        DEPENDS ${sources} ${ASSEMBLY_REFERENCES}
        COMMENT "Compiling managed assembly ${ASSEMBLY_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} DEPENDS "${ASSEMBLY_OUTPUT}")
    add_dependencies(OzmarEngineTests ${target})
endfunction()
