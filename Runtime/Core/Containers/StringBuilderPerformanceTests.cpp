// The cost of one hundred appends to a fresh string builder, and, as disabled
// comparisons, to a builder on the general heap and to a string stream.
#include "Runtime/Core/Containers/StringBuilder.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <sstream>

PERFORMANCE_TEST_SUITE(StringBuilderPerformance)
{
    struct StringBuilderPerformanceFixture
    {
        StringBuilderPerformanceFixture()
            : m_CString("some random string to append, which shouldn't fit internal string buffer")
            , m_String(m_CString, kMemString)
            , m_Int(31415)
            , m_Float(3.1415f)
        {
        }

        const char* m_CString;
        const core::string m_String;
        const int m_Int;
        const float m_Float;
    };

    const int kAppendCount = 100;

#define STRING_BUILDER_APPEND_TEST(Name, Label, Append)                       \
    TEST_FIXTURE(StringBuilderPerformanceFixture, Name)                        \
    {                                                                          \
        PERFORMANCE_TEST_LOOP(5000, -1)                                        \
        {                                                                      \
            core::StringBuilder builder(Label, 512);                           \
            for (int i = 0; i < kAppendCount; ++i)                             \
                Append;                                                        \
        }                                                                      \
    }

#define STRING_STREAM_APPEND_TEST(Name, Append)                               \
    TEST_FIXTURE(StringBuilderPerformanceFixture, Name)                        \
    {                                                                          \
        PERFORMANCE_TEST_LOOP(5000, -1)                                        \
        {                                                                      \
            std::stringstream stream(std::ios::in | std::ios::out);            \
            for (int i = 0; i < kAppendCount; ++i)                             \
                Append;                                                        \
        }                                                                      \
    }

    STRING_BUILDER_APPEND_TEST(append_WithCString, kMemTempAlloc, builder.append(PreventOptimization(m_CString)))
    STRING_BUILDER_APPEND_TEST(append_WithString, kMemTempAlloc, builder.append(PreventOptimization(m_String).data(), m_String.size()))
    STRING_BUILDER_APPEND_TEST(append_WithInt, kMemTempAlloc, builder.append(PreventOptimization(m_Int)))
    STRING_BUILDER_APPEND_TEST(append_WithFloat, kMemTempAlloc, builder.append(PreventOptimization(m_Float)))
    STRING_BUILDER_APPEND_TEST(DISABLED_new_append_WithCString, kMemNewDelete, builder.append(PreventOptimization(m_CString)))
    STRING_BUILDER_APPEND_TEST(DISABLED_new_append_WithString, kMemNewDelete, builder.append(PreventOptimization(m_String).data(), m_String.size()))
    STRING_BUILDER_APPEND_TEST(DISABLED_new_append_WithInt, kMemNewDelete, builder.append(PreventOptimization(m_Int)))
    STRING_BUILDER_APPEND_TEST(DISABLED_new_append_WithFloat, kMemNewDelete, builder.append(PreventOptimization(m_Float)))
    STRING_STREAM_APPEND_TEST(DISABLED_sstream_append_WithCString, stream << PreventOptimization(m_CString))
    STRING_STREAM_APPEND_TEST(DISABLED_sstream_append_WithString, stream.write(PreventOptimization(m_String).data(), std::streamsize(m_String.size())))
    STRING_STREAM_APPEND_TEST(DISABLED_sstream_append_WithInt, stream << PreventOptimization(m_Int))
    STRING_STREAM_APPEND_TEST(DISABLED_sstream_append_WithFloat, stream << double(PreventOptimization(m_Float)))

#undef STRING_BUILDER_APPEND_TEST
#undef STRING_STREAM_APPEND_TEST
}
