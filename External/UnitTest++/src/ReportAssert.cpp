#include "External/UnitTest++/src/ReportAssert.h"

#include <cstdio>
#include <cstdlib>

namespace UnitTest
{
    void ReportAssert(char const* description, char const* filename, int lineNumber)
    {
        std::printf("%s at %s:%d\n", description, filename, lineNumber);
        std::fflush(stdout);
        std::abort();
    }
}
