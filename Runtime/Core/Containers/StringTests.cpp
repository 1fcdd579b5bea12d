// The String suite over the standard string: the reference for the engine strings.
#include "Runtime/Core/Containers/StringTestSupport.h"

UNIT_TEST_SUITE(String)
{
    using namespace StringTestSupport;

#define STRING_CLASS std::string
#define STRING_LITERAL(text) text
#define STRING_TEST_SUFFIX _stdstring
#define STRING_TEST_ENGINE 0
#include "Runtime/Core/Containers/StringTests.inc"
#undef STRING_TEST_ENGINE
#undef STRING_TEST_SUFFIX
#undef STRING_LITERAL
#undef STRING_CLASS
}
