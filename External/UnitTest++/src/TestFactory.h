#pragma once

namespace UnitTest
{
    class Test;

    // One static record per registered test. An aggregate, so it is in place
    // before any static constructor runs and can be appended from any of them.
    struct TestFactory
    {
        typedef Test* (*CreateFunction)(void* userParam);

        // Returns a new test; the caller owns it.
        CreateFunction create;
        void* userParam;
        TestFactory* next;
    };
}
