#pragma once

#include <string>

namespace UnitTest
{
    // A named measurement a test reports, such as the time per iteration of
    // a performance test.
    struct TestProperty
    {
        enum Kind
        {
            kInt = 0,
            kInt64 = 1,
            kFloat = 2,
            kDouble = 3,
            kText = 4
        };

        // An int or a float sits in the low 32 bits.
        union Value
        {
            int asInt;
            long long asInt64;
            float asFloat;
            double asDouble;
        };

        TestProperty()
            : kind(kInt)
        {
            value.asInt64 = 0;
        }

        int kind;
        Value value;
        std::string text;
    };
}
