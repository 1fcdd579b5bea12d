// Job reflection data built from C# job structs on the real runtime: the
// refusals with their exact texts as scripts receive them, the offsets of
// every list the walk fills, display names, compiled-function callbacks and
// the clean-up.
#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobsTestFixture.h"
#include "Runtime/Thrax/ThraxCompilerService.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Profiler/Marker.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

using namespace ScriptJobsTesting;

namespace
{
    std::string OffsetsOf(const JobReflectionData& record, JobReflectionOffsetKind kind)
    {
        std::string text;
        const JobReflectionOffsetList& list = record.Offsets(kind);
        for (uint32_t i = 0; i < list.count; ++i)
            text += (i > 0 ? " " : "") + std::to_string(list.offsets[i]);
        return text;
    }

    JobReflectionData* CreateDirectly(
        const ScriptJobsFixture& fixture, const char* nameSpace, const char* name, int jobType, core::string& error)
    {
        MonoClass* const klass = fixture.Class(nameSpace, name);
        const ScriptingObjectPtr none[kJobExecuteKindCount];
        return klass != nullptr ? CreateJobReflectionData(klass, klass, jobType, none, error) : nullptr;
    }

    const char* const kNotValueType =
        "InvalidOperationException: MyJob is not a value type. Job structs may not contain any reference types.";
    const char* const kParallelWrite = "InvalidOperationException: MyJob is not declared [ReadOnly] in a IJobParallelFor job. The "
                                       "container does not support parallel writing. Please use a more suitable container type.";
    const char* const kNotInstanceInt =
        "InvalidOperationException: MyJob uses [NativeSetThreadIndex], but the field is not an instance int.";
}

INTEGRATION_TEST_SUITE(JobReflectionData)
{
    TEST_FIXTURE(ScriptJobsFixture, CreateFromAScript_RefusesIllegalJobStructs_WithTheFirstMessage_NamedAfterTheJobType)
    {
        CHECK(classes.loaded && image != nullptr);
        struct Case
        {
            const char* nameSpace;
            int jobType;
            const char* result;
        };
        const Case cases[] = {
            { "StringField", 0, kNotValueType },
            { "ClassField", 0, kNotValueType },
            { "NullOnSchedule", 0, "" },
            { "BothAccess", 0, "InvalidOperationException: MyJob can not be marked with both [ReadOnly] and [WriteOnly]." },
            { "PlainWritten", 1, kParallelWrite },
            { "PlainWritten", 0, "" },
            { "NestedWritten", 1, kParallelWrite },
            { "PlainReadOnly", 1, "" },
            { "PlainInitOnly", 1, "" },
            { "PlainNoParallelRestriction", 1, "" },
            { "PlainNoSafetyRestriction", 1, "" },
            { "ReadOnlyContainer", 1, "" },
            { "AtomicContainer", 1, "" },
            { "ConflictingContainer", 0,
                "InvalidOperationException: NativeContainer can not be NativeContainerSupportsAtomicWrite and "
                "NativeContainerSupportsMinMaxWriteRestriction at the same time" },
            { "LongThreadIndex", 0, kNotInstanceInt },
            { "StaticThreadIndex", 0, kNotInstanceInt },
            { "NoThreadIndex", 0,
                "InvalidOperationException: MyJob uses [NativeContainerNeedsThreadIndex], but the native container type has no ThreadIndex "
                "property." },
            { "NoDeallocateSupport", 0,
                "InvalidOperationException: MyJob uses [DeallocateOnJobCompletion] but the native container does not support deallocation "
                "of the memory from a job." },
            { "UnnamedBuffer", 0,
                "InvalidOperationException: MyJob uses the [DeallocateOnJobCompletion] but has no fields named m_Buffer, m_AllocatorLabel, "
                "m_DisposeSentinel. This is an internal error in the container type, fields name must match the required names." },
        };
        for (const Case& testCase : cases)
        {
            void* const type = TypeObject(testCase.nameSpace, "MyJob");
            int jobType = testCase.jobType;
            CHECK(type != nullptr);
            const std::string result = CallForText("Registration", "TryRegister", { type, &jobType });
            CHECK_EQUAL(std::string(testCase.nameSpace) + " " + testCase.result, std::string(testCase.nameSpace) + " " + result);
        }
    }

    TEST_FIXTURE(ScriptJobsFixture, Create_FillsEveryListAtJobStructOffsets_AndSkipsFieldsThatAreNeverInspected)
    {
        core::string error;
        const JobReflectionData* const record = CreateDirectly(*this, "Layout", "MyJob", 0, error);
        CHECK(record != nullptr);
        CHECK_EQUAL("", error.c_str());
        if (record == nullptr)
            return;
        CHECK_EQUAL("MyJob", record->name);
        CHECK_EQUAL(96u, record->jobStructSize);
        CHECK(!record->isParallelFor);
        // The nested struct's own field, then its container's thread index.
        CHECK_EQUAL("36 48", OffsetsOf(*record, kJobOffsetThreadIndex));
        CHECK_EQUAL("56", OffsetsOf(*record, kJobOffsetDeallocateBuffer));
        CHECK_EQUAL("68", OffsetsOf(*record, kJobOffsetDeallocateAllocatorLabel));
        CHECK_EQUAL("72", OffsetsOf(*record, kJobOffsetDeferredListToArray));
        CHECK_EQUAL("88", OffsetsOf(*record, kJobOffsetClassTypeToNullOnSchedule));
        CHECK_EQUAL("", OffsetsOf(*record, kJobOffsetBufferMinMaxRange));
        for (int kind = 0; kind < kJobExecuteKindCount; ++kind)
        {
            CHECK(record->executeMethods[kind] == nullptr);
            CHECK(!record->delegateHandles[kind].HasTarget());
        }
        CHECK_EQUAL(68, GetOffsetForFieldName(Class("Layout", "MyJob"), 0, "m_AllocatorLabel"));
        CHECK_EQUAL(-1, GetOffsetForFieldName(Class("Layout", "MyJob"), 0, "m_Missing"));
        CHECK(IsRegisteredJobReflectionData(record));
    }

    TEST_FIXTURE(ScriptJobsFixture, Create_ANestedJobType_IsDisplayedAsOuterColonInner_ItsMessagesUseTheInnerName)
    {
        core::string error;
        const JobReflectionData* const record = CreateDirectly(*this, "ScriptJobsFixture", "Outer/Plain", 1, error);
        CHECK(record != nullptr);
        if (record != nullptr)
        {
            CHECK_EQUAL("Outer:Plain", record->name);
            CHECK(record->isParallelFor);
            CHECK_EQUAL("Outer:Plain", record->scriptRunMarker->GetName());
            CHECK_EQUAL("Outer:Plain (Thrax)", record->compiledRunMarker->GetName());
            CHECK_EQUAL("Outer:Plain (Cleanup)", record->cleanupMarker->GetName());
        }
        CHECK(CreateDirectly(*this, "ScriptJobsFixture", "Outer/Nested", 0, error) == nullptr);
        CHECK_EQUAL("Nested is not a value type. Job structs may not contain any reference types.", error.c_str());
    }

    TEST_FIXTURE(ScriptJobsFixture, Create_WithADelegate_HoldsItsInvokeMethod_AndTakesCompiledFunctionsByCompilationId)
    {
        int parallelFor = 1;
        JobReflectionData* const record = CallForRecord("WriteJob", "Reflection", { &parallelFor });
        CHECK(record != nullptr);
        if (record == nullptr)
            return;
        CHECK(record->isParallelFor);
        CHECK(record->executeMethods[0] != nullptr);
        CHECK(record->delegateHandles[0].HasTarget());
        CHECK(record->executeMethods[1] == nullptr);
        CHECK_EQUAL(0, record->compilationIdBase % kJobExecuteKindCount);

        int compiled = 0;
        // Only status 32 stores; an id of no record is ignored.
        JobReflectionDataThraxCompileCallback(reinterpret_cast<void*>(intptr_t(record->compilationIdBase + 1)), 31, &compiled);
        CHECK(record->compiledFunctions[1].load() == nullptr);
        JobReflectionDataThraxCompileCallback(reinterpret_cast<void*>(intptr_t(record->compilationIdBase + 1)), 32, &compiled);
        CHECK(record->compiledFunctions[1].load() == &compiled);
        CHECK(record->compiledFunctions[0].load() == nullptr);
        JobReflectionDataThraxCompileCallback(reinterpret_cast<void*>(intptr_t(record->compilationIdBase + 3000)), 32, &compiled);

        // Ids are never reused: the next record's come after these.
        int single = 0;
        JobReflectionData* const next = CallForRecord("WriteJob", "Reflection", { &single });
        CHECK(next != nullptr && next->compilationIdBase >= record->compilationIdBase + kJobExecuteKindCount);
    }

    TEST_FIXTURE(ScriptJobsFixture, CleanupAll_FreesEveryRecord_AndOnAnEmptyRegistryReturnsAtOnce)
    {
        // The domain reload's callbacks hold both clean-ups from start-up.
        CHECK(GlobalCallbacks::Get().beforeDomainUnload.IsRegistered(&CleanupAllJobReflectionData));
        CHECK(GlobalCallbacks::Get().beforeDomainUnload.IsRegistered(&CleanupAllCachedDelegates));

        core::string error;
        const JobReflectionData* const record = CreateDirectly(*this, "PlainWritten", "MyJob", 0, error);
        CHECK(IsRegisteredJobReflectionData(record));
        CleanupAllJobReflectionData();
        CHECK(!IsRegisteredJobReflectionData(record));
        CleanupAllJobReflectionData();
    }
}
