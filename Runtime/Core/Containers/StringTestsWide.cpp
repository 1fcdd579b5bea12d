// The String suite over the wide engine string.
#include "Runtime/Core/Containers/StringTestSupport.h"

UNIT_TEST_SUITE(String)
{
    using namespace StringTestSupport;

#define STRING_CLASS core::wstring
#define STRING_LITERAL(text) L##text
#define STRING_TEST_SUFFIX _wstring
#define STRING_TEST_ENGINE 1
#include "Runtime/Core/Containers/StringTests.inc"
#undef STRING_TEST_ENGINE
#undef STRING_TEST_SUFFIX
#undef STRING_LITERAL
#undef STRING_CLASS
}
