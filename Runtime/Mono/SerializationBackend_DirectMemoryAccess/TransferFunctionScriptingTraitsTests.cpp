// The cache of executor tables by transfer type: add, get and clear, and
// its runtime start-up and clean-up.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(TransferFunctionScriptingTraitsCache)
{
    TEST(AddGetClear_GrowToTheType_LeaveOtherSlotsNull_AndAnswerNullBeyondTheCache)
    {
        CHECK(IsTransferFunctionScriptingTraitsCacheCreated());
        ClearTransferFunctionScriptingTraitsCache();
        CHECK_EQUAL(0u, GetTransferFunctionScriptingTraitsCacheSize());
        CHECK_NULL(GetScriptingTraitsForTransferType(kStreamedBinaryRead));

        TransferFunctionScriptingTraits* read = CreateTransferFunctionScriptingTraits();
        TransferFunctionScriptingTraits* settings = CreateTransferFunctionScriptingTraits();
        AddTransferFunctionScriptingTraitsToCache(kStreamedBinaryRead, read);
        CHECK_EQUAL(2u, GetTransferFunctionScriptingTraitsCacheSize());
        AddTransferFunctionScriptingTraitsToCache(kConfigSettingsRead, settings);
        CHECK_EQUAL(14u, GetTransferFunctionScriptingTraitsCacheSize());
        CHECK_EQUAL(read, GetScriptingTraitsForTransferType(kStreamedBinaryRead));
        CHECK_EQUAL(settings, GetScriptingTraitsForTransferType(kConfigSettingsRead));
        CHECK_NULL(GetScriptingTraitsForTransferType(kTransferTypeNone));
        CHECK_NULL(GetScriptingTraitsForTransferType(TransferType(10)));
        CHECK_NULL(GetScriptingTraitsForTransferType(TransferType(200)));

        ClearTransferFunctionScriptingTraitsCache();
        CHECK_EQUAL(0u, GetTransferFunctionScriptingTraitsCacheSize());
        CHECK_NULL(GetScriptingTraitsForTransferType(kConfigSettingsRead));
        // Clearing again changes nothing.
        ClearTransferFunctionScriptingTraitsCache();
        CHECK_EQUAL(0u, GetTransferFunctionScriptingTraitsCacheSize());
    }

    TEST(NewRecord_IsEmpty)
    {
        TransferFunctionScriptingTraits* traits = CreateTransferFunctionScriptingTraits();
        CHECK(traits->commandGroups.empty());
        CHECK_NULL(traits->invokeMethod);
        CHECK_NULL(traits->engineObject.klass);
        CHECK(!traits->engineObject.holdsObjectReferences);
        AddTransferFunctionScriptingTraitsToCache(kSafeBinaryRead, traits);
        ClearTransferFunctionScriptingTraitsCache();
    }

    TEST(RuntimeCleanup_FreesTheRecordsAndTheCache_AndStartUpMakesAnEmptyOne)
    {
        AddTransferFunctionScriptingTraitsToCache(kStreamedBinaryWrite, CreateTransferFunctionScriptingTraits());
        ClearTransferFunctionScriptingTraitsCacheInternal(nullptr);
        CHECK(!IsTransferFunctionScriptingTraitsCacheCreated());
        CHECK_NULL(GetScriptingTraitsForTransferType(kStreamedBinaryWrite));
        // Without a cache a record cannot be added; the caller keeps it.
        CreateTransferFunctionScriptingTraitsCacheInternal(nullptr);
        CHECK(IsTransferFunctionScriptingTraitsCacheCreated());
        CHECK_EQUAL(0u, GetTransferFunctionScriptingTraitsCacheSize());
    }
}
