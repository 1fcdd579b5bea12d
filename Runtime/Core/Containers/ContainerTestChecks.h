#pragma once
// Test-only: element-by-element comparison of two containers for the
// container suites.

#include "Runtime/Testing/Testing.h"

#include <stddef.h>

namespace ContainerTestChecks
{
    // Compares the first count positions of both containers, expected first.
    // A broken container may be shorter: that is reported once and nothing is
    // read past either end.
    template<typename Expected, typename Actual>
    void CheckElementsInStep(const Expected& expected, const Actual& actual, size_t count)
    {
        const size_t expectedSize = size_t(expected.end() - expected.begin());
        const size_t actualSize = size_t(actual.end() - actual.begin());
        const size_t available = expectedSize < actualSize ? expectedSize : actualSize;
        if (available < count)
            CHECK_EQUAL(count, available);
        for (size_t i = 0; i < count && i < available; ++i)
            CHECK_EQUAL(expected.begin()[i], actual.begin()[i]);
    }
}
