#pragma once

namespace UnitTest
{
    class TestResults;
    class TestDetails;

    // Process-wide slots through which every check reaches the running test.
    // Plain globals, not per thread: worker threads of a test report through
    // the same slots.
    namespace CurrentTest
    {
        TestResults** Results();
        TestDetails const** Details();
    }
}
