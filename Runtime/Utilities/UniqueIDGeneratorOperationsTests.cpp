#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/UniqueIDGenerator.h"

#include <set>

// UniqueIDGenerator beyond its suite: stale and repeated destroys, reuse
// order, use after Cleanup and the end of the index range.
UNIT_TEST_SUITE(UniqueIDGeneratorOperations)
{
    TEST(DestroyID_OfAStaleIdentifier_LeavesTheCurrentOwner)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        const UniqueSmallID old = generator.CreateID();
        generator.DestroyID(old);
        const UniqueSmallID current = generator.CreateID();
        CHECK_EQUAL(old.GetIndex(), current.GetIndex());
        generator.DestroyID(old);
        CHECK(generator.Exists(current));
        CHECK(generator.CreateID() != current);
    }

    TEST(DestroyingTwice_NeverHandsAnIndexOutTwice)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        const UniqueSmallID a = generator.CreateID();
        generator.CreateID();
        generator.DestroyPureIndex(a.GetIndex());
        generator.DestroyPureIndex(a.GetIndex());
        generator.DestroyPureIndex(0);
        generator.DestroyPureIndex(12345);
        std::set<uint32_t> indices;
        for (int i = 0; i < 5; ++i)
            indices.insert(generator.CreateID().GetIndex());
        CHECK_EQUAL(5u, indices.size());
        CHECK(indices.count(0) == 0);
    }

    TEST(MostRecentlyFreedIndex_IsReusedFirst)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        for (int i = 0; i < 5; ++i)
            generator.CreateID();
        generator.DestroyPureIndex(2);
        generator.DestroyPureIndex(4);
        CHECK_EQUAL(4u, generator.CreatePureIndex());
        CHECK_EQUAL(2u, generator.CreatePureIndex());
        CHECK_EQUAL(6u, generator.CreatePureIndex());
    }

    TEST(Exists_OutsideTheTable_IsFalse)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        CHECK(!generator.Exists(UniqueSmallID((1u << 24) | 500u)));
        generator.Cleanup();
        CHECK(!generator.Exists(UniqueSmallID(1u << 24 | 1u)));
    }

    TEST(CreateID_AfterCleanup_StartsOver)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        generator.CreateID();
        generator.Cleanup();
        const UniqueSmallID id = generator.CreateID();
        CHECK_EQUAL(1u, id.GetIndex());
        CHECK(generator.Exists(id));
    }

    TEST(CreateID_WhenEveryIndexIsUsed_GivesNullWithAnError)
    {
        UniqueIDGenerator generator(kMemTempAlloc);
        uint32_t last = 0;
        for (uint32_t i = 1; i < UniqueIDGenerator::kIndexMask; ++i)
            last = generator.CreatePureIndex();
        CHECK_EQUAL(UniqueIDGenerator::kIndexMask - 1, last);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "every index is in use");
        CHECK(generator.CreateID() == UniqueSmallID());
        generator.DestroyPureIndex(77);
        CHECK_EQUAL(77u, generator.CreatePureIndex());
    }
}
