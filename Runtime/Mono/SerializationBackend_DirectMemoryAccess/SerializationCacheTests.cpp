// The serialization cache over the fixture game assembly with recording
// executor tables: the records' signatures and their order, builders,
// the ten-signature limit, the depth warning once per class, the life of
// the map across runtime clean-up and start-up.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/RecordingScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace SerializationTesting;

namespace
{
    std::string Signatures(const SerializationCache::Data& data)
    {
        std::string text;
        for (int i = 0; i < data.count; ++i)
            text += Format("{%d,%d}", int(data.entries[i].signature.transferType), int(data.entries[i].signature.referencesOnly)).c_str();
        return text;
    }

    int gBuilderCalls = 0;
    void CountingBuilder(ScriptingClassPtr klass, SerializationCache::Data& data, bool& depthWarned)
    {
        ++gBuilderCalls;
        SerializationCache::WriteQueueForTransferSignatureIntoCache(TransferRequestSignature { kStreamedBinaryRead, true }, klass, data, depthWarned);
    }

    // Five more signatures than the record has room for after the six built-in ones.
    void GreedyBuilder(ScriptingClassPtr klass, SerializationCache::Data& data, bool& depthWarned)
    {
        const TransferType types[] = { kJSONWrite, kJSONRead, kConfigSettingsRead, TransferType(10), TransferType(11) };
        for (TransferType type : types)
            SerializationCache::WriteQueueForTransferSignatureIntoCache(TransferRequestSignature { type, false }, klass, data, depthWarned);
    }

    struct CacheFixture
    {
        ScopedSerializationScripts scripts;
        ScopedRecordingTraits traits;
    };
}

UNIT_TEST_SUITE(SerializationCache)
{
    TEST(NullClassAndNullRecord_GiveNull)
    {
        CHECK_NULL(SerializationCache::FetchData(nullptr));
        CHECK_NULL(SerializationCache::FetchCommands(nullptr, TransferRequestSignature { kStreamedBinaryRead, false }));
        SerializationCache::Data empty;
        CHECK_NULL(SerializationCache::FetchCommands(&empty, TransferRequestSignature { kTransferTypeNone, false }));
    }

    TEST(RemappingSignature_FollowsInstructionFlagOne)
    {
        CHECK(TransferRequestSignature::For<RemapPPtrTransfer>(TransferInstructionFlags(0x4080)) == (TransferRequestSignature { kRemapPPtrTransfer, true }));
        CHECK(TransferRequestSignature::For<RemapPPtrTransfer>(TransferInstructionFlags(1)) == (TransferRequestSignature { kRemapPPtrTransfer, false }));
    }

    TEST_FIXTURE(CacheFixture, FreshRecord_HoldsTheSixBuiltInSignatures_InOrder_AndIsPublishedOnce)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        ScriptingClassPtr klass = FixtureClass("FieldSelection");
        SerializationCache::Data* data = SerializationCache::FetchData(klass);
        CHECK_NOT_NULL(data);
        if (data == nullptr)
            return;
        CHECK_EQUAL("{1,0}{3,0}{6,0}{7,1}{7,0}{5,0}", Signatures(*data));
        CHECK_NULL(data->allowNameConversions);
        CHECK_EQUAL(data, SerializationCache::FetchData(klass));
        const dynamic_array<SerializationCommand>* read = SerializationCache::FetchCommands(data, TransferRequestSignature { kStreamedBinaryRead, false });
        CHECK(read != nullptr && read->size() == 7u);
        // The references-only queue of a class without references is empty but present.
        const dynamic_array<SerializationCommand>* references = SerializationCache::FetchCommands(data, TransferRequestSignature { kRemapPPtrTransfer, true });
        CHECK(references != nullptr && references->empty());
        CHECK_NULL(SerializationCache::FetchCommands(data, TransferRequestSignature { kJSONRead, false }));
        // An empty class still has a full record.
        CHECK_EQUAL("{1,0}{3,0}{6,0}{7,1}{7,0}{5,0}", Signatures(*SerializationCache::FetchData(FixtureClass("Empty"))));
    }

    TEST_FIXTURE(CacheFixture, Builders_RegisteredTwiceRunOncePerRecord_AndOneRegisteredLaterLeavesExistingRecordsAlone)
    {
        if (!scripts.loaded)
            return;
        SerializationCache::Data* before = SerializationCache::FetchData(FixtureClass("Empty"));
        gBuilderCalls = 0;
        SerializationCache::RegisterBuilder(&CountingBuilder);
        SerializationCache::RegisterBuilder(&CountingBuilder);
        SerializationCache::Data* after = SerializationCache::FetchData(FixtureClass("Payload"));
        CHECK_EQUAL(1, gBuilderCalls);
        CHECK_EQUAL("{1,0}{3,0}{6,0}{7,1}{7,0}{5,0}{1,1}", Signatures(*after));
        CHECK_EQUAL(before, SerializationCache::FetchData(FixtureClass("Empty")));
        CHECK_EQUAL("{1,0}{3,0}{6,0}{7,1}{7,0}{5,0}", Signatures(*before));
        CHECK_EQUAL(1, gBuilderCalls);
        SerializationCache::UnregisterBuilder(&CountingBuilder);
        SerializationCache::FetchData(FixtureClass("PayloadHolder"));
        CHECK_EQUAL(1, gBuilderCalls);
    }

    TEST_FIXTURE(CacheFixture, EleventhSignature_LogsOneError_AndWritesNothingPastTheTenthEntry)
    {
        if (!scripts.loaded)
            return;
        SerializationCache::RegisterBuilder(&GreedyBuilder);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "The serialization cache of class 'Payload' holds 10 transfer signatures already; the signature {11, 0} is built for each transfer instead.");
        SerializationCache::Data* data = SerializationCache::FetchData(FixtureClass("Payload"));
        SerializationCache::UnregisterBuilder(&GreedyBuilder);
        CHECK_EQUAL(10, data->count);
        CHECK_EQUAL("{1,0}{3,0}{6,0}{7,1}{7,0}{5,0}{8,0}{9,0}{13,0}{10,0}", Signatures(*data));
        // Signatures without traits get empty queues.
        CHECK(SerializationCache::FetchCommands(data, TransferRequestSignature { kJSONWrite, false })->empty());
        CHECK_NULL(SerializationCache::FetchCommands(data, TransferRequestSignature { TransferType(11), false }));
    }

    TEST_FIXTURE(CacheFixture, DepthWarning_IsLoggedOnceForAllTheQueuesOfAClass)
    {
        if (!scripts.loaded)
            return;
        std::string warning = "Serialization depth limit 7 exceeded at 'Cyc1.c'. There may be an object composition cycle in one or more of your "
                              "serialized classes.\n\nSerialization hierarchy:\n";
        for (int level = 8; level >= 0; --level)
            warning += Format("%d: %s.c\n", level, level % 2 == 0 ? "Cyc1" : "Cyc2").c_str();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, warning.c_str());
        SerializationCache::Data* data = SerializationCache::FetchData(GlobalFixtureClass("Cyc1"));
        CHECK_EQUAL(6, data->count);
        CHECK_EQUAL(8u, SerializationCache::FetchCommands(data, TransferRequestSignature { kSafeBinaryRead, false })->size());
    }

    TEST_FIXTURE(CacheFixture, LongEnumError_IsLoggedOncePerQueueBuilt)
    {
        if (!scripts.loaded)
            return;
        const char* error = "Unsupported enum type 'SerializationFixtures.LongEnum' used for field 'wide' in class 'EnumFields'";
        for (int i = 0; i < 6; ++i)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, error);
        CHECK_EQUAL(6, SerializationCache::FetchData(FixtureClass("EnumFields"))->count);
    }

    TEST_FIXTURE(CacheFixture, NullTraits_GiveEmptyQueues)
    {
        if (!scripts.loaded)
            return;
        ClearTransferFunctionScriptingTraitsCache();
        SerializationCache::Data* data = SerializationCache::FetchData(FixtureClass("FieldSelection"));
        CHECK_EQUAL(6, data->count);
        for (int i = 0; i < data->count; ++i)
            CHECK(data->entries[i].commands.empty());
    }

    TEST(RuntimeCleanupAndStartUp_DropTheTable_AndMakeOneOf32Buckets)
    {
        CHECK(SerializationCache::HasTable());
        SerializationCache::OnRuntimeUninitialized(nullptr);
        CHECK(!SerializationCache::HasTable());
        CHECK_NULL(SerializationCache::FetchCommands(nullptr, TransferRequestSignature { kStreamedBinaryRead, false }));
        SerializationCache::OnRuntimeInitialized(nullptr);
        CHECK(SerializationCache::HasTable());
        CHECK_EQUAL(32u, SerializationCache::GetBucketCount());
        CHECK_EQUAL(0u, SerializationCache::GetRecordCount());
    }
}
