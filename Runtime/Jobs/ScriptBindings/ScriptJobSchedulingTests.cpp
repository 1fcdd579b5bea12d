// Job structs scheduled from C# on the real runtime and run by the job
// system's worker threads through their script delegates: run-at-once and
// batched single and parallel-for jobs, the thread index patch, buffers
// freed by the clean-up, dependencies and combined handles, the binding's
// thread test inside a job, refused parameters, shared-data executions, and
// batch queries.
#include "Runtime/Jobs/ScriptBindings/ScriptJobScheduling.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Interfaces/IDSPGraph.h"
#include "Runtime/Jobs/ScriptBindings/BatchQuery.h"
#include "Runtime/Jobs/ScriptBindings/JobReflectionData.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobExecution.h"
#include "Runtime/Jobs/ScriptBindings/ScriptJobsTestFixture.h"
#include "Runtime/Jobs/ThreadJobIndex.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformAccessArray.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <limits.h>
#include <string.h>

#include <unistd.h>

#include <atomic>
#include <vector>

using namespace ScriptJobsTesting;

namespace
{
    const int kAllocatorPersistent = 4;
    const int kAllocatorAudioKernel = 5;

    struct SchedulingFixture : ScriptJobsFixture
    {
        SchedulingFixture()
        {
            int parallelFor = 1;
            record = CallForRecord("WriteJob", "Reflection", { &parallelFor });
        }

        JobFence Schedule(int* output, void* buffer, int label, int mode, int callMainThreadApi = 0, std::string* thrown = nullptr)
        {
            void* reflection = record;
            void* out = output;
            return CallForFence("WriteJob", "Schedule", { &reflection, &out, &buffer, &label, &mode, &callMainThreadApi }, thrown);
        }

        JobFence ScheduleParallelFor(int* output, int length, int batch, void* buffer, int label, int mode)
        {
            void* reflection = record;
            void* out = output;
            return CallForFence("WriteJob", "ScheduleParallelFor", { &reflection, &out, &length, &batch, &buffer, &label, &mode });
        }

        JobReflectionData* record;
    };

    struct TransformJobsFixture : TransformFixture, ScriptJobsFixture
    {
    };

    bool IsThreadIndexValue(int value)
    {
        return value >= 1 && value <= int(ThreadJobIndex::kMaxJobIndices);
    }

    // The calling thread's active job index value, for scripts.
    int ActiveJobIndexValue()
    {
        return int(uint32_t(ThreadJobIndex::gActiveJobIndex));
    }

    // A job struct of SharedDataJob: output, value, thread index.
    struct SharedDataStruct
    {
        void* output;
        int32_t value;
        int32_t threadIndex;
    };

    // What a compiled shared-data function was called with.
    struct SharedDataCall
    {
        int calls = 0;
        void* structs[3] = {};
        void* arguments[2] = {};
        void* ranges = reinterpret_cast<void*>(1);
        int index = 0;
        uint32_t active = 0;
    };
    SharedDataCall s_SharedDataCall;

    void CompiledTwo(void* first, void* second, void* argument1, void* argument2, void* ranges, int index)
    {
        s_SharedDataCall = { s_SharedDataCall.calls + 1, { first, second, nullptr }, { argument1, argument2 }, ranges, index,
            uint32_t(ThreadJobIndex::gActiveJobIndex) };
    }

    void CompiledThree(void* first, void* second, void* third, void* argument1, void* argument2, void* ranges, int index)
    {
        s_SharedDataCall = { s_SharedDataCall.calls + 1, { first, second, third }, { argument1, argument2 }, ranges, index,
            uint32_t(ThreadJobIndex::gActiveJobIndex) };
    }

    // The batch-query job: every command writes its index into each of its
    // slots.
    struct TestCommand
    {
        int32_t maxHits;
        int32_t padding;
    };

    void WriteCommandIndices(void* userData, unsigned jobIndex)
    {
        BatchQuery& batch = *static_cast<BatchQuery*>(userData);
        const TestCommand* const commands = static_cast<const TestCommand*>(batch.commands);
        int* const results = static_cast<int*>(batch.results);
        int begin = 0;
        int end = 0;
        while (GetWorkStealingRange(batch.ranges, int(jobIndex), begin, end))
        {
            for (int i = begin; i < end; ++i)
            {
                const int slots = commands[i].maxHits > 0 ? commands[i].maxHits : 1;
                for (int slot = 0; slot < slots; ++slot)
                    results[batch.resultOffsets[i] + slot] = i;
            }
        }
    }

    // A script's batch of three commands with that maximum-hit count each,
    // scheduled and completed.
    void ScheduleThreeCommands(int maxHits, int resultCount)
    {
        // Nothing here needs a destructor: the raise leaves this frame.
        TestCommand commands[3] = { { maxHits, 0 }, { maxHits, 0 }, { maxHits, 0 } };
        int results[16];
        if (resultCount > 16)
            resultCount = 16;
        JobScheduleParameters parameters = {};
        JobFence fence = BatchQuery::ScheduleBatch(
            parameters, commands, 3, results, resultCount, 1, &commands[0].maxHits, sizeof(TestCommand), &WriteCommandIndices);
        SyncFence(fence);
    }
}

INTEGRATION_TEST_SUITE(ScriptJobScheduling)
{
    TEST_FIXTURE(SchedulingFixture, RunMode_SingleJob_RunsBeforeTheCallReturns_WithAThreadIndex_AndGivesAnEmptyFence)
    {
        CHECK(record != nullptr);
        int output[3] = { 0, 0, 0 };
        const JobFence fence = Schedule(output, nullptr, 0, 0);
        CHECK(IsFenceEmpty(fence));
        CHECK(IsThreadIndexValue(output[0]));
        CHECK_EQUAL(1, output[1]);
        CHECK_EQUAL(-1, output[2]);
        // The main thread's index was taken for the job and given back.
        CHECK_EQUAL(0u, uint32_t(ThreadJobIndex::gActiveJobIndex));
        CHECK(!GetIsExecutingJob());
    }

    TEST_FIXTURE(SchedulingFixture, BatchedSingleJob_RunsOnAWorker_ThatSeesItsJobIndexPlusOne)
    {
        int output[3] = { 0, 0, 0 };
        JobFence fence = Schedule(output, nullptr, 0, kScheduleModeBatched);
        CHECK(!IsFenceEmpty(fence));
        SyncFence(fence);
        CHECK(IsThreadIndexValue(output[0]));
        CHECK_EQUAL(1, output[1]);
    }

    TEST_FIXTURE(SchedulingFixture, ParallelFor_CoversTheWholeLength_BatchedOnWorkers_AndAtOnceThroughIndexZero)
    {
        for (int mode = 0; mode <= 1; ++mode)
        {
            std::vector<int> output(1000, 0);
            JobFence fence = ScheduleParallelFor(output.data(), int(output.size()), 7, nullptr, 0, mode);
            CHECK_EQUAL(mode == 0, IsFenceEmpty(fence));
            SyncFence(fence);
            int unset = 0;
            for (int value : output)
                unset += IsThreadIndexValue(value) ? 0 : 1;
            CHECK_EQUAL(0, unset);
        }
    }

    TEST_FIXTURE(SchedulingFixture, ParallelForOfLengthZero_SchedulesNothing_UnlessABufferIsToBeFreed_WhichItsCleanupFrees)
    {
        int output[1] = { 0 };
        void* out = output;
        int length = 0;
        const JobFence none = CallForFence("NoBufferJob", "ScheduleParallelFor", { &out, &length });
        CHECK(IsFenceEmpty(none));
        length = 1;
        JobFence one = CallForFence("NoBufferJob", "ScheduleParallelFor", { &out, &length });
        CHECK(!IsFenceEmpty(one));
        SyncFence(one);
        CHECK_EQUAL(1, output[0]);
        output[0] = 0;

        const size_t before = GetMemoryManager().GetAllocationCount(kMemNativeArray);
        void* const buffer = malloc_internal(64, 16, kMemNativeArray, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK_EQUAL(before + 1, GetMemoryManager().GetAllocationCount(kMemNativeArray));
        JobFence fence = ScheduleParallelFor(output, 0, 1, buffer, kAllocatorPersistent, kScheduleModeBatched);
        CHECK(!IsFenceEmpty(fence));
        SyncFence(fence);
        CHECK_EQUAL(before, GetMemoryManager().GetAllocationCount(kMemNativeArray));
        CHECK_EQUAL(0, output[0]);
    }

    TEST_FIXTURE(SchedulingFixture, AudioKernelBuffer_GoesToTheAudioGraph_ARefusalRaisesInTheScriptOrIsLoggedOnAWorker)
    {
        struct RefusingGraph : IDSPGraph
        {
            bool ReleaseArray(void* memory) override
            {
                released.push_back(memory);
                return false;
            }
            std::vector<void*> released;
        };
        int output[3] = {};
        int kernelMemory = 0;
        IDSPGraph* const previous = GetIDSPGraph();
        SetIDSPGraph(nullptr);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "DSPGraph module is no longer loaded");
        Schedule(output, &kernelMemory, kAllocatorAudioKernel, 0);

        RefusingGraph graph;
        SetIDSPGraph(&graph);
        std::string thrown;
        Schedule(output, &kernelMemory, kAllocatorAudioKernel, 0, 0, &thrown);
        CHECK_EQUAL("InvalidOperationException: Invalid context for freeing audio kernel memory", thrown.c_str());
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Invalid context for freeing audio kernel memory");
        JobFence fence = Schedule(output, &kernelMemory, kAllocatorAudioKernel, kScheduleModeBatched, 0, &thrown);
        CHECK_EQUAL("", thrown.c_str());
        SyncFence(fence);
        SetIDSPGraph(previous);
        CHECK_EQUAL(2u, graph.released.size());
        CHECK(!graph.released.empty() && graph.released[0] == &kernelMemory);
    }

    TEST_FIXTURE(SchedulingFixture, Dependencies_AndCombinedHandles_OrderTheJobs)
    {
        int first[3] = {};
        int second[3] = {};
        int third[3] = {};
        JobFence a = Schedule(first, nullptr, 0, kScheduleModeBatched);
        JobFence b = Schedule(second, nullptr, 0, kScheduleModeBatched);
        JobFence empty;
        std::string thrown;
        JobFence combined = CallForFence("WriteJob", "Combine", { &a, &b, &empty }, &thrown);
        CHECK_EQUAL("", thrown);
        void* reflection = record;
        void* out = third;
        JobFence last = CallForFence("WriteJob", "ScheduleAfter", { &reflection, &out, &combined }, &thrown);
        CHECK_EQUAL("", thrown);
        Call("WriteJob", "Complete", { &last }, &thrown);
        CHECK_EQUAL("", thrown);
        CHECK(IsFenceDone(a) && IsFenceDone(b) && IsFenceDone(combined));
        CHECK(IsThreadIndexValue(first[0]) && IsThreadIndexValue(second[0]) && IsThreadIndexValue(third[0]));
        SyncFence(a);
        SyncFence(b);
    }

    TEST_FIXTURE(SchedulingFixture, CombinedHandles_OfThreeAndOfAnArray_CompleteWithEveryJob_AndAnEmptyArrayGivesAnEmptyFence)
    {
        int outputs[5][3] = {};
        JobFence fences[4];
        for (int i = 0; i < 4; ++i)
            fences[i] = Schedule(outputs[i], nullptr, 0, kScheduleModeBatched);
        std::string thrown;
        JobFence three = CallForFence("WriteJob", "CombineThree", { &fences[0], &fences[1], &fences[2] }, &thrown);
        CHECK_EQUAL("", thrown);
        CHECK(!IsFenceEmpty(three));
        void* reflection = record;
        void* out = outputs[4];
        JobFence last = CallForFence("WriteJob", "ScheduleAfter", { &reflection, &out, &three }, &thrown);
        Call("WriteJob", "Complete", { &last }, &thrown);
        CHECK_EQUAL("", thrown);
        CHECK(IsFenceDone(fences[0]) && IsFenceDone(fences[1]) && IsFenceDone(fences[2]) && IsFenceDone(three));
        CHECK(IsThreadIndexValue(outputs[0][0]) && IsThreadIndexValue(outputs[1][0]) && IsThreadIndexValue(outputs[2][0]));
        CHECK(IsThreadIndexValue(outputs[4][0]));

        void* handles = fences;
        int count = 4;
        JobFence all = CallForFence("WriteJob", "CombineMany", { &handles, &count }, &thrown);
        CHECK_EQUAL("", thrown);
        CHECK(!IsFenceEmpty(all));
        Call("WriteJob", "Complete", { &all }, &thrown);
        CHECK(IsFenceDone(fences[3]) && IsThreadIndexValue(outputs[3][0]));
        count = 0;
        CHECK(IsFenceEmpty(CallForFence("WriteJob", "CombineMany", { &handles, &count }, &thrown)));
        CHECK_EQUAL("", thrown);
        for (JobFence& fence : fences)
            SyncFence(fence);
    }

    TEST_FIXTURE(ScriptJobsFixture, OnAWorker_TheThreadIndexIsThatThreadsActiveJobIndexPlusOne_ForASingleJobAndEveryParallelForRun)
    {
        scripting_add_internal_call("ScriptJobsFixture.JobIndices::Active", reinterpret_cast<const void*>(&ActiveJobIndexValue));
        for (int length = 0; length <= 64; length += 64)
        {
            std::vector<int> output(2 * ThreadJobIndex::kMaxJobIndices, -1);
            std::atomic<int> done(0);
            void* out = output.data();
            void* doneFlag = &done;
            std::string thrown;
            JobFence fence = CallForFence("ThreadIndexJob", "Schedule", { &out, &doneFlag, &length }, &thrown);
            CHECK_EQUAL("", thrown);
            if (gBatchScheduler != nullptr)
                gBatchScheduler->KickJobs();
            // The single job is left to the workers: the main thread does
            // not run it while it waits here.
            for (int wait = 0; wait < 10000 && done.load() == 0; ++wait)
                usleep(1000);
            SyncFence(fence);
            CHECK(done.load() >= 1);
            for (int run = 0; run < done.load() && run < int(ThreadJobIndex::kMaxJobIndices); ++run)
            {
                const uint32_t active = uint32_t(output[size_t(2 * run + 1)]);
                CHECK((active & ThreadJobIndex::kIndexHeldBit) != 0);
                CHECK((active & kActiveJobScriptDelegateBit) != 0);
                CHECK_EQUAL(int((active & ThreadJobIndex::kIndexMask) + 1), output[size_t(2 * run)]);
            }
        }
        CHECK_EQUAL(0u, uint32_t(ThreadJobIndex::gActiveJobIndex));
    }

    TEST_FIXTURE(SchedulingFixture, InsideAJob_AMainThreadScriptCall_ReportsTheBindingCheck)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "set_JobCompilerEnabled can only be called from the main thread.");
        int output[3] = { 0, 0, 0 };
        Schedule(output, nullptr, 0, 0, 1);
        // The job stopped at the call; the switch kept its value.
        CHECK_EQUAL(0, output[2]);
        CHECK(GetJobCompilerEnabled());
    }

    TEST_FIXTURE(SchedulingFixture, Schedule_RefusesAReflectionPointerTheEngineDidNotMake)
    {
        int output[3] = { 0, 0, 0 };
        int forged[64] = {};
        void* const saved = record;
        record = reinterpret_cast<JobReflectionData*>(forged);
        std::string thrown;
        const JobFence fence = Schedule(output, nullptr, 0, kScheduleModeBatched, 0, &thrown);
        record = static_cast<JobReflectionData*>(saved);
        CHECK_EQUAL("ArgumentException: Invalid job reflection data.", thrown);
        CHECK(IsFenceEmpty(fence));
        CHECK_EQUAL(0, output[0]);
    }

    TEST_FIXTURE(SchedulingFixture, SharedJobData_PatchesTheCallersStructInPlace_AndRestoresAHeldJobIndexExactly)
    {
        CHECK(record != nullptr);
        if (record == nullptr)
            return;
        const JobReflectionOffsetList& threadIndex = record->Offsets(kJobOffsetThreadIndex);
        CHECK_EQUAL(1u, threadIndex.count);
        alignas(16) uint8_t job[64] = {};
        int output[3] = { 0, 0, 0 };
        int* const out = output;
        memcpy(job, &out, sizeof(out));

        const uint32_t held = ThreadJobIndex::AllocActiveJobIndex(0);
        ExecuteJobData entry = { job, record };
        ExecuteJobWithSharedJobData(&entry, 1, 0, nullptr, nullptr, 1);
        CHECK_EQUAL(held, uint32_t(ThreadJobIndex::gActiveJobIndex));
        int32_t patched = 0;
        memcpy(&patched, job + threadIndex.offsets[0], sizeof(patched));
        CHECK_EQUAL(int((held & ThreadJobIndex::kIndexMask) + 1), patched);
        CHECK_EQUAL(patched, output[0]);
        CHECK_EQUAL(1, output[1]);
        ThreadJobIndex::FreeActiveJobIndex();
    }

    TEST_FIXTURE(ScriptJobsFixture, SharedJobData_OfTwoAndThreeEntries_RunsTheirExecuteKind_WithEveryStructInOrder_ThenAsCompiled)
    {
        JobReflectionData* const record = CallForRecord("SharedDataJob", "Reflection", {});
        CHECK(record != nullptr);
        if (record == nullptr)
            return;
        CHECK_EQUAL(1u, record->Offsets(kJobOffsetThreadIndex).count);
        CHECK_EQUAL(16u, uint32_t(record->jobStructSize));
        const uint32_t held = ThreadJobIndex::AllocActiveJobIndex(0);
        const int threadIndex = int((held & ThreadJobIndex::kIndexMask) + 1);
        void* const argument1 = reinterpret_cast<void*>(intptr_t(21));
        void* const argument2 = reinterpret_cast<void*>(intptr_t(22));

        // Through the script delegates of kinds 1 and 2: each struct's value
        // and thread index, the arguments, a null ranges reference, -1.
        for (int count = 2; count <= 3; ++count)
        {
            int output[10];
            for (int& value : output)
                value = -7;
            SharedDataStruct jobs[3] = { { output, 10, 0 }, { nullptr, 20, 0 }, { nullptr, 30, 0 } };
            ExecuteJobData entries[3] = { { &jobs[0], record }, { &jobs[1], record }, { &jobs[2], record } };
            ExecuteJobWithSharedJobData(entries, count, count - 1, argument1, argument2, 1);
            CHECK_EQUAL(held, uint32_t(ThreadJobIndex::gActiveJobIndex));
            std::vector<int> expected;
            for (int i = 0; i < count; ++i)
            {
                expected.push_back(10 * (i + 1));
                expected.push_back(threadIndex);
                // Patched in place in the caller's struct.
                CHECK_EQUAL(threadIndex, jobs[i].threadIndex);
            }
            for (int value : { 21, 22, 1, -1 })
                expected.push_back(value);
            CHECK(expected == std::vector<int>(output, output + expected.size()));
        }

        // Compiled functions of kinds 1 and 2 are called instead, with the
        // structs, the arguments, null ranges and -1, under the compiled bit.
        JobReflectionDataThraxCompileCallback(reinterpret_cast<void*>(intptr_t(record->compilationIdBase + 1)), 32,
            reinterpret_cast<void*>(&CompiledTwo));
        JobReflectionDataThraxCompileCallback(reinterpret_cast<void*>(intptr_t(record->compilationIdBase + 2)), 32,
            reinterpret_cast<void*>(&CompiledThree));
        for (int count = 2; count <= 3; ++count)
        {
            int output[10] = {};
            SharedDataStruct jobs[3] = { { output, 10, 0 }, { nullptr, 20, 0 }, { nullptr, 30, 0 } };
            ExecuteJobData entries[3] = { { &jobs[0], record }, { &jobs[1], record }, { &jobs[2], record } };
            s_SharedDataCall = SharedDataCall();
            ExecuteJobWithSharedJobData(entries, count, count - 1, argument1, argument2, 1);
            CHECK_EQUAL(1, s_SharedDataCall.calls);
            CHECK(s_SharedDataCall.structs[0] == &jobs[0] && s_SharedDataCall.structs[1] == &jobs[1]);
            CHECK(s_SharedDataCall.structs[2] == (count == 3 ? &jobs[2] : nullptr));
            CHECK(s_SharedDataCall.arguments[0] == argument1 && s_SharedDataCall.arguments[1] == argument2);
            CHECK(s_SharedDataCall.ranges == nullptr);
            CHECK_EQUAL(-1, s_SharedDataCall.index);
            CHECK_EQUAL(kActiveJobCompiledBit | ThreadJobIndex::kIndexHeldBit | (held & ThreadJobIndex::kIndexMask), s_SharedDataCall.active);
            CHECK_EQUAL(threadIndex, jobs[count - 1].threadIndex);
            // The script delegate did not run.
            CHECK_EQUAL(0, output[0]);
            CHECK_EQUAL(held, uint32_t(ThreadJobIndex::gActiveJobIndex));
        }

        // With the job compiler disabled the delegate runs again.
        SetJobCompilerEnabled(false);
        int output[10] = {};
        SharedDataStruct jobs[2] = { { output, 10, 0 }, { nullptr, 20, 0 } };
        ExecuteJobData entries[2] = { { &jobs[0], record }, { &jobs[1], record } };
        s_SharedDataCall = SharedDataCall();
        ExecuteJobWithSharedJobData(entries, 2, 1, argument1, argument2, 1);
        SetJobCompilerEnabled(true);
        CHECK_EQUAL(0, s_SharedDataCall.calls);
        CHECK_EQUAL(10, output[0]);
        CHECK_EQUAL(20, output[2]);
        ThreadJobIndex::FreeActiveJobIndex();
    }

    TEST_FIXTURE(SchedulingFixture, DeferredLength_IsReadFromTheListWhenTheJobStarts_EvenForARunModeRequest)
    {
        std::vector<int> output(64, 0);
        struct
        {
            void* buffer;
            int32_t length;
        } list = { nullptr, 5 };
        void* out = output.data();
        void* listData = &list;
        JobFence fence = CallForFence("NoBufferJob", "ScheduleDeferred", { &out, &listData });
        CHECK(!IsFenceEmpty(fence));
        // Changed after scheduling: collected jobs start at the kick.
        list.length = 40;
        if (gBatchScheduler != nullptr)
            gBatchScheduler->KickJobs();
        SyncFence(fence);
        int written = 0;
        for (int value : output)
            written += value;
        CHECK_EQUAL(40, written);
        CHECK_EQUAL(0, output[40]);
    }

    TEST_FIXTURE(TransformJobsFixture, OverTransforms_EachJobIndexRunsItsRange_OnceAfterTheBlocksJobs_AndAnEmptyArraySchedulesNothing)
    {
        TransformAccessArray& empty = *CreateTransformAccessArray(0, 0);
        std::vector<int> output(64, 0);
        void* out = output.data();
        void* array = &empty;
        const JobFence none = CallForFence("TransformJob", "Schedule", { &out, &array });
        CHECK(IsFenceEmpty(none));
        DestroyTransformAccessArray(&empty);

        dynamic_array<Transform*> transforms(kMemTempAlloc);
        for (int p = 0; p < 4; ++p)
        {
            Transform* const parent = MakeTransform("parent");
            transforms.push_back(parent);
            for (int c = 0; c < 5; ++c)
            {
                Transform* const child = MakeTransform("child");
                child->SetParent(parent, Transform::kKeepLocalPose);
                transforms.push_back(child);
            }
        }
        TransformAccessArray& filled = *CreateTransformAccessArray(uint32_t(transforms.size()), 0);
        SetTransforms(filled, transforms.data(), uint32_t(transforms.size()));
        array = &filled;
        std::string thrown;
        JobFence fence = CallForFence("TransformJob", "Schedule", { &out, &array }, &thrown);
        CHECK_EQUAL("", thrown.c_str());
        CHECK(!IsFenceEmpty(fence));
        SyncFence(fence);
        int once = 0;
        for (size_t i = 0; i < transforms.size(); ++i)
            once += output[i] == 1 ? 1 : 0;
        CHECK_EQUAL(int(transforms.size()), once);
        CHECK_EQUAL(0, output[transforms.size()]);
        DestroyTransformAccessArray(&filled);
    }

    TEST(ListToArrayPatch_ReplacesAMarkedListByItsBufferAndLength_AndLeavesAnArrayAlone)
    {
        uint32_t offsets[2] = { 0, 16 };
        JobReflectionData record = {};
        record.offsetLists[kJobOffsetDeferredListToArray] = { offsets, 2 };
        record.jobStructSize = 32;
        int storage[4] = {};
        struct
        {
            void* buffer;
            int32_t length;
        } list = { storage, 4 };
        alignas(16) uint8_t job[32] = {};
        const uintptr_t marked = reinterpret_cast<uintptr_t>(&list) | 1;
        memcpy(job, &marked, sizeof(marked));
        void* const plain = storage;
        const int32_t plainLength = 7;
        memcpy(job + 16, &plain, sizeof(plain));
        memcpy(job + 24, &plainLength, sizeof(plainLength));

        ExecuteJobData entry = { job, &record };
        ExecuteJobWithSharedJobData(&entry, 1, 0, nullptr, nullptr, 1);
        void* buffer = nullptr;
        int32_t length = 0;
        memcpy(&buffer, job, sizeof(buffer));
        memcpy(&length, job + 8, sizeof(length));
        CHECK(buffer == storage);
        CHECK_EQUAL(4, length);
        memcpy(&buffer, job + 16, sizeof(buffer));
        memcpy(&length, job + 24, sizeof(length));
        CHECK(buffer == storage);
        CHECK_EQUAL(7, length);
    }

    TEST(PatchBufferMinMaxRanges_LimitsTheRangeToTheLength_WithoutOverflowNearTheTopOfTheIntRange)
    {
        uint32_t offsets[1] = { 4 };
        JobReflectionData record = {};
        record.offsetLists[kJobOffsetBufferMinMaxRange] = { offsets, 1 };
        ManagedJobData job;
        job.reflection = &record;
        struct Case
        {
            int length;
            int start;
            int size;
            int minimum;
            int maximum;
        };
        const Case cases[] = {
            { 100, 10, 20, 10, 29 },
            { 100, 90, 20, 90, 99 },
            { 10, INT_MAX - 5, 100, INT_MAX - 5, 9 },
        };
        for (const Case& testCase : cases)
        {
            int32_t values[4] = { -1, testCase.length, 0, 0 };
            PatchBufferMinMaxRanges(&job, values, testCase.start, testCase.size);
            CHECK_EQUAL(-1, values[0]);
            CHECK_EQUAL(testCase.length, values[1]);
            CHECK_EQUAL(testCase.minimum, values[2]);
            CHECK_EQUAL(testCase.maximum, values[3]);
        }
    }

    TEST(BatchQuery_ReservesMaxOfHitsAndOneSlotsPerCommand_InSixtyFourBits)
    {
        TestCommand commands[3] = { { 0, 0 }, { 4, 0 }, { -2, 0 } };
        int32_t offsets[3] = {};
        CHECK_EQUAL(6, BatchQuery::ReserveResultSlots(&commands[0].maxHits, 3, sizeof(TestCommand), offsets));
        CHECK_EQUAL(0, offsets[0]);
        CHECK_EQUAL(1, offsets[1]);
        CHECK_EQUAL(5, offsets[2]);

        TestCommand large[3] = { { INT_MAX, 0 }, { INT_MAX, 0 }, { INT_MAX, 0 } };
        CHECK_EQUAL(3 * int64_t(INT_MAX), BatchQuery::ReserveResultSlots(&large[0].maxHits, 3, sizeof(TestCommand), offsets));
    }

    TEST(BatchQuery_RunsEveryCommandIntoItsSlots_AndAnEmptyBatchGivesTheDependencyBack)
    {
        TestCommand commands[5] = { { 0, 0 }, { 4, 0 }, { -2, 0 }, { 1, 0 }, { 2, 0 } };
        std::vector<int> results(9, -1);
        JobScheduleParameters parameters = {};
        JobFence fence = BatchQuery::ScheduleBatch(parameters, commands, 5, results.data(), int(results.size()), 0, &commands[0].maxHits,
            sizeof(TestCommand), &WriteCommandIndices);
        CHECK(!IsFenceEmpty(fence));
        SyncFence(fence);
        const std::vector<int> expected = { 0, 1, 1, 1, 1, 2, 3, 4, 4 };
        CHECK(expected == results);

        const JobFence none = BatchQuery::ScheduleBatch(
            parameters, commands, 0, results.data(), 0, 1, &commands[0].maxHits, sizeof(TestCommand), &WriteCommandIndices);
        CHECK(IsFenceEmpty(none));
    }

    TEST_FIXTURE(ScriptJobsFixture, BatchQuery_FromAScript_WithTooFewResultSlots_RaisesAndSchedulesNothing)
    {
        mono_add_internal_call(
            "ScriptJobsFixture.BatchQueries::ScheduleThreeCommands", reinterpret_cast<const void*>(&ScheduleThreeCommands));
        int maxHits = INT_MAX;
        int resultCount = 10;
        std::string thrown;
        Call("BatchQueries", "ScheduleThreeCommands", { &maxHits, &resultCount }, &thrown);
        CHECK_EQUAL("InvalidOperationException: Result buffer too small, this will be possible once the API uses NativeList", thrown);
        maxHits = 3;
        Call("BatchQueries", "ScheduleThreeCommands", { &maxHits, &resultCount }, &thrown);
        CHECK_EQUAL("", thrown);
    }
}
