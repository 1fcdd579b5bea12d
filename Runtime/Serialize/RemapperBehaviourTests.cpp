// What the Remapper suite leaves out: exact identifiers, the refusal of
// reservations from bad file data, a reference past the reserved range, and
// the overflow exit (in a child process).

#include "Runtime/Serialize/Remapper.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    void GenerateUntilOverflow(void*)
    {
        // The test runner's handler would keep the record from the console.
        SetLogEntryHandler(nullptr);
        Remapper remapper(kMemSerialization);
        int first = 0;
        int last = 0;
        if (!remapper.PreallocateIDs(1073741821, 1, first, last) || first != 2 || last != 2147483644)
            return; // exits with 0: the test sees no overflow
        remapper.ClearPreallocateIDs();
        if (remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(2, 0)) != 2147483646)
            return;
        remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(2, 1));
    }
}

UNIT_TEST_SUITE(RemapperBehaviour)
{
    TEST(FreshRemapper_GivesTwoThenFour_AndTwoAgainForTheFirst)
    {
        Remapper remapper(kMemSerialization);
        CHECK_EQUAL(2, remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 1)));
        CHECK_EQUAL(4, remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 2)));
        CHECK_EQUAL(2, remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 1)));
        CHECK_EQUAL(0, remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(-1, 5)));
        CHECK_EQUAL(2u, remapper.GetMappingCount());
    }

    TEST(PreallocateTen_ForFileThree_ReservesTwoToTwentyTwo_AndMapsBothWays)
    {
        Remapper remapper(kMemSerialization);
        int first = 0;
        int last = 0;
        CHECK(remapper.PreallocateIDs(10, 3, first, last));
        CHECK_EQUAL(2, first);
        CHECK_EQUAL(22, last);
        CHECK_EQUAL(12, remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(3, 5)));
        SerializedObjectIdentifier back;
        CHECK(remapper.InstanceIDToSerializedObjectIdentifier(12, back));
        CHECK_EQUAL(3, back.serializedFileIndex);
        CHECK_EQUAL(5, back.localIdentifierInFile);
        CHECK_EQUAL(0u, remapper.GetMappingCount());

        CHECK(remapper.IsPreallocatedID(2));
        CHECK(remapper.IsPreallocatedID(22));
        CHECK(!remapper.IsPreallocatedID(1));
        CHECK(!remapper.IsPreallocatedID(23));

        remapper.ClearPreallocateIDs();
        CHECK(!remapper.IsPreallocatedID(2));
        CHECK_EQUAL(24, remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(3, 5)));
    }

    TEST(PreallocateIDs_CountsFromBadFileData_AreRefused_AndTheCounterStays)
    {
        struct Case
        {
            int64_t count;
            int highestBefore; // identifiers generated first, two each
        };
        const Case cases[] = {
            { 1073741824, 0 }, // the range would pass 2147483647
            { -1, 0 }, // would move the counter backwards
            { INT64_MIN, 0 },
            { INT64_MAX, 0 },
            { int64_t(1) << 32, 0 }, // 2 * count truncated to 32 bits would be 0
            { 1073741822, 2 }, // fits alone (last 2147483646), not after one identifier
        };
        for (const Case& c : cases)
        {
            Remapper remapper(kMemSerialization);
            for (int i = 0; i < c.highestBefore / 2; ++i)
                remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(7, i + 1));
            int first = -5;
            int last = -5;
            CHECK(!remapper.PreallocateIDs(c.count, 4, first, last));
            CHECK_EQUAL(-5, first);
            CHECK_EQUAL(-5, last);
            CHECK_EQUAL(c.highestBefore, remapper.GetHighestInstanceID());
            CHECK(!remapper.IsPreallocatedID(2));
            CHECK_EQUAL(c.highestBefore + 2, remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(4, 1)));
        }

        // The largest range that fits is taken.
        Remapper remapper(kMemSerialization);
        int first = 0;
        int last = 0;
        CHECK(remapper.PreallocateIDs(1073741822, 4, first, last));
        CHECK_EQUAL(2147483646, last);
        CHECK(remapper.PreallocateIDs(0, 4, first, last) == false);
    }

    TEST(ReferencePastTheReservedRange_GetsAMappedIdentifier_NotOneHandedOutLater)
    {
        Remapper remapper(kMemSerialization);
        int first = 0;
        int last = 0;
        CHECK(remapper.PreallocateIDs(10, 3, first, last));
        const int pastTheEnd = remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(3, 11));
        const int negative = remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(3, -1));
        CHECK_EQUAL(24, pastTheEnd);
        CHECK_EQUAL(26, negative);
        CHECK_EQUAL(28, remapper.GetOrGenerateInstanceID(SerializedObjectIdentifier(5, 1)));
        SerializedObjectIdentifier back;
        CHECK(remapper.InstanceIDToSerializedObjectIdentifier(24, back));
        CHECK_EQUAL(11, back.localIdentifierInFile);
    }

    TEST(GenerationPastTheLargestIdentifier_LogsTheOverflow_AndEndsTheProcess)
    {
        const ChildProcessResult child = RunInChildProcess(&GenerateUntilOverflow, nullptr);
        CHECK(child.signaled);
        CHECK(child.output.find(Remapper::kHighestInstanceIDOverflowErrorMessage) != std::string::npos);
    }
}
