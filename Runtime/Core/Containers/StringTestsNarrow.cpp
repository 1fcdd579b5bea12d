// The String suite over the narrow engine string.
#include "Runtime/Core/Containers/StringTestSupport.h"

UNIT_TEST_SUITE(String)
{
    using namespace StringTestSupport;

#define STRING_CLASS core::string
#define STRING_LITERAL(text) text
#define STRING_TEST_SUFFIX _string
#define STRING_TEST_ENGINE 1
#include "Runtime/Core/Containers/StringTests.inc"
#undef STRING_TEST_ENGINE
#undef STRING_TEST_SUFFIX
#undef STRING_LITERAL
#undef STRING_CLASS
}
