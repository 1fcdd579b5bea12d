#pragma once

namespace UnitTest
{
    // For a fatal condition inside the framework or a mock: prints and aborts.
    [[noreturn]] void ReportAssert(char const* description, char const* filename, int lineNumber);
}
