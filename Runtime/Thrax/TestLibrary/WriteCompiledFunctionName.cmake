# Writes the header that names the compiled fixture function:
# cmake -DTOOL=<hash tool> -DSIGNATURE=<text> -DOUTPUT=<header> -P this file.
execute_process(COMMAND "${TOOL}" "${SIGNATURE}" OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT name MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "Hashing the signature failed: ${result}")
endif()
file(WRITE "${OUTPUT}" "#define THRAX_COMPILED_FUNCTION_NAME \"${name}\"\n")
