#pragma once

namespace UnitTest
{
    // Root of everything a test can carry. The owning test deletes its
    // attributes through this virtual destructor.
    class TestAttribute
    {
    public:
        virtual ~TestAttribute() {}
    };
}
