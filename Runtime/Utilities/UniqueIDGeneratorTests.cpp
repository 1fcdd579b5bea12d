#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/UniqueIDGenerator.h"

UNIT_TEST_SUITE(UniqueIDGenerator)
{
    TEST(Basic)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        CHECK(!generator.Exists(UniqueSmallID()));
        const UniqueSmallID a1 = generator.CreateID();
        const UniqueSmallID b1 = generator.CreateID();
        CHECK(a1 != UniqueSmallID());
        CHECK(b1 != UniqueSmallID());
        CHECK(generator.Exists(a1));
        CHECK(generator.Exists(b1));
        generator.DestroyID(a1);
        CHECK(!generator.Exists(a1));
        CHECK(generator.Exists(b1));
        generator.DestroyID(b1);
        CHECK(!generator.Exists(a1));
        CHECK(!generator.Exists(b1));
        CHECK(!generator.Exists(UniqueSmallID()));
    }

    TEST(Version)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        for (uint32_t r = 1; r <= 255; ++r)
        {
            const UniqueSmallID index = generator.CreateID();
            CHECK_EQUAL(1u, index.GetIndex());
            CHECK_EQUAL(r, index.GetVersion());
            CHECK(generator.Exists(index));
            generator.DestroyID(index);
            CHECK(!generator.Exists(index));
            CHECK(!generator.Exists(UniqueSmallID()));
        }
        const UniqueSmallID wrapped = generator.CreateID();
        CHECK_EQUAL(1u, wrapped.GetIndex());
        CHECK_EQUAL(0u, wrapped.GetVersion());
        CHECK(!generator.Exists(UniqueSmallID()));
    }

    TEST(DestroyAll)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        const UniqueSmallID a = generator.CreateID();
        const UniqueSmallID b = generator.CreateID();
        CHECK_EQUAL(3u, generator.GetTableSize());
        generator.DestroyAllIndices();
        CHECK_EQUAL(3u, generator.GetTableSize());
        const UniqueSmallID a1 = generator.CreateID();
        const UniqueSmallID b1 = generator.CreateID();
        CHECK_EQUAL(3u, generator.GetTableSize());
        CHECK(!generator.Exists(a));
        CHECK(!generator.Exists(b));
        CHECK(generator.Exists(a1));
        CHECK(generator.Exists(b1));
        CHECK_EQUAL(1u, a.GetIndex());
        CHECK_EQUAL(2u, b.GetIndex());
        CHECK_EQUAL(1u, a.GetVersion());
        CHECK_EQUAL(1u, b.GetVersion());
        CHECK_EQUAL(2u, a1.GetIndex());
        CHECK_EQUAL(1u, b1.GetIndex());
        CHECK_EQUAL(2u, a1.GetVersion());
        CHECK_EQUAL(2u, b1.GetVersion());
        generator.Cleanup();
        CHECK_EQUAL(0u, generator.GetTableSize());
    }
}
