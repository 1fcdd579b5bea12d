#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/Internal/JobQueue.h"
#include "Runtime/Jobs/Internal/JobSystemTestsHelper.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

// Generated job programs: every instruction schedules (or runs on the test's
// thread) work after earlier instructions, and that work first checks that
// each of its dependencies completed. A job that runs too early finds values
// not yet written.
namespace JobQueueRandomTests
{
    enum InstructionKind
    {
        kSyncFence = 1,
        kSyncFenceNoWorkSteal = 2,
        kDirectCall = 3,
        kScheduleJob = 4,
        kJobForEach = 5,
        kJobForEachWithCombine = 6,
        kScheduleDifferentJobsConcurrent = 7,
        kSetWorkerThreadCount = 8,
    };

    const int kMaxValues = 100;
    const int kMaxDependencies = 100;

    struct ScheduleInstruction;

    struct ConcurrentJobData
    {
        ScheduleInstruction* instruction;
        int index;
    };

    struct ScheduleInstruction
    {
        ScheduleInstruction()
            : kind(0)
            , jobCount(-1)
            , useBatchDispatcher(false)
            , highPriority(false)
            , concurrentJobs(nullptr)
            , concurrentJobData(nullptr)
            , dependencyFenceCount(0)
            , valueCount(0)
            , dependencyCount(0)
            , expectsCombineJob(false)
            , didRunCombineJob(false)
            , index(-1)
            , workerThreadCount(-1)
        {
            for (int i = 0; i < kMaxValues; ++i)
            {
                expectedValues[i] = -1;
                actualValues[i] = -2;
            }
        }

        ~ScheduleInstruction()
        {
            free_alloc_internal(concurrentJobs, kMemTest);
            free_alloc_internal(concurrentJobData, kMemTest);
        }

        int kind;
        int jobCount;
        bool useBatchDispatcher;
        bool highPriority;
        Job* concurrentJobs;
        ConcurrentJobData* concurrentJobData;
        JobFence fence;
        JobFence* dependencyFences[kMaxDependencies];
        int dependencyFenceCount;
        int expectedValues[kMaxValues];
        int actualValues[kMaxValues];
        int valueCount;
        ScheduleInstruction* dependencies[kMaxDependencies];
        int dependencyCount;
        bool expectsCombineJob;
        bool didRunCombineJob;
        int index;
        int workerThreadCount;

        ScheduleInstruction(const ScheduleInstruction&) = delete;
        ScheduleInstruction& operator=(const ScheduleInstruction&) = delete;
    };

    struct Config
    {
        int syncFenceWeight;
        int syncFenceNoWorkStealWeight;
        int scheduleJobWeight;
        int jobForEachWeight;
        int jobForEachWithCombineWeight;
        int directCallWeight;
        int concurrentJobsWeight;
        int setWorkerThreadCountWeight;
        int prevDependsPercent;
        int dependsPercent;
        int batchDispatcherPercent;
        int highPriorityPercent;
    };

    void EnsureInstructionHasSuccessfullyCompleted(ScheduleInstruction* instruction)
    {
        for (int i = 0; i < instruction->valueCount; ++i)
            CHECK_EQUAL(instruction->expectedValues[i], instruction->actualValues[i]);
        CHECK_EQUAL(int(instruction->expectsCombineJob), int(instruction->didRunCombineJob));
    }

    void EnsureDependenciesCompleted(ScheduleInstruction* instruction)
    {
        for (int i = 0; i < instruction->dependencyCount; ++i)
            EnsureInstructionHasSuccessfullyCompleted(instruction->dependencies[i]);
    }

    void SetJobValuesAndExpectDependencies(void* userData)
    {
        ScheduleInstruction* data = static_cast<ScheduleInstruction*>(userData);
        CHECK_EQUAL(data->dependencyCount, data->dependencyFenceCount);
        EnsureDependenciesCompleted(data);
        data->actualValues[0] = data->expectedValues[0];
    }

    void SetJobValuesAndExpectDependenciesForEach(void* userData, unsigned iteration)
    {
        ScheduleInstruction* data = static_cast<ScheduleInstruction*>(userData);
        EnsureDependenciesCompleted(data);
        data->actualValues[iteration] = data->expectedValues[iteration];
    }

    void SetJobValuesAndExpectDependenciesForEachCombine(void* userData)
    {
        ScheduleInstruction* data = static_cast<ScheduleInstruction*>(userData);
        EnsureDependenciesCompleted(data);
        CHECK(data->expectsCombineJob);
        CHECK(!data->didRunCombineJob);
        data->didRunCombineJob = true;
        EnsureInstructionHasSuccessfullyCompleted(data);
    }

    void SetJobValuesAndExpectDependenciesConcurrent(void* userData)
    {
        ConcurrentJobData* data = static_cast<ConcurrentJobData*>(userData);
        EnsureDependenciesCompleted(data->instruction);
        data->instruction->actualValues[data->index] = data->instruction->expectedValues[data->index];
    }

    void SetJobValuesAndExpectDependenciesAndSetWorkerThreadCount(void* userData)
    {
        ScheduleInstruction* data = static_cast<ScheduleInstruction*>(userData);
        GetJobQueue()->SetActiveThreadCount(data->workerThreadCount);
        SetJobValuesAndExpectDependencies(data);
    }

    struct SharedData
    {
        SharedData()
            : instructions(kMemTempJobAlloc)
        {
        }

        void ExecuteInstruction(int index, ScheduleInstruction& instruction, int& pendingDispatcherJobs, JobBatchDispatcher& dispatcher);

        dynamic_array<ScheduleInstruction> instructions;
    };

    int Draw(Rand& rand, int min, int max)
    {
        return RangedRandom(rand, min, max);
    }

    void CreateRandomSet(Rand& rand, SharedData& data, Config config, int count)
    {
        // Records point at each other: the array never moves once filled.
        data.instructions.reserve(size_t(count));
        const int weights[8] = { config.syncFenceWeight, config.syncFenceNoWorkStealWeight, config.scheduleJobWeight, config.jobForEachWeight,
            config.jobForEachWithCombineWeight, config.directCallWeight, config.concurrentJobsWeight, config.setWorkerThreadCountWeight };
        const int kinds[8] = { kSyncFence, kSyncFenceNoWorkSteal, kScheduleJob, kJobForEach, kJobForEachWithCombine, kDirectCall,
            kScheduleDifferentJobsConcurrent, kSetWorkerThreadCount };
        int weightSum = 0;
        for (int weight : weights)
            weightSum += weight;

        ScheduleInstruction& root = data.instructions.emplace_back();
        root.kind = config.scheduleJobWeight + config.jobForEachWeight + config.jobForEachWithCombineWeight > 0 ? kScheduleJob : kDirectCall;
        root.jobCount = 1;
        root.valueCount = 1;
        root.index = 0;
        root.expectedValues[0] = 0;
        root.actualValues[0] = -3;
        root.workerThreadCount = 0;

        for (int step = 1; step < count; ++step)
        {
            const int n = int(data.instructions.size());
            const int kindDraw = Draw(rand, 0, weightSum);
            int jobCount = Draw(rand, 1, 101);
            bool useBatchDispatcher = Draw(rand, 0, 100) < config.batchDispatcherPercent;
            const bool depends = Draw(rand, 0, 100) < config.dependsPercent;
            const bool prev = Draw(rand, 0, 100) < config.prevDependsPercent;
            const int randomIndex = Draw(rand, 0, n);
            const bool highPriority = Draw(rand, 0, 100) < config.highPriorityPercent;
            const int coin = Draw(rand, 0, 100);
            const int threadCount = JobSystem::GetJobQueueThreadCount();
            int workers = Draw(rand, 1, threadCount);
            if (coin >= 50)
                workers = threadCount;
            int list[10];
            int listCount = 0;
            const int extraCount = Draw(rand, 0, 10);
            for (int e = 0; e < extraCount; ++e)
                list[listCount++] = Draw(rand, 0, n);
            const int primary = prev ? n - 1 : randomIndex;
            if (depends)
                list[listCount++] = primary;

            int kind = 0;
            for (int k = 0, start = 0; k < 8; start += weights[k], ++k)
            {
                if (kindDraw >= start && kindDraw < start + weights[k])
                {
                    kind = kinds[k];
                    break;
                }
            }
            if (kind == 0)
                continue;

            switch (kind)
            {
                case kSyncFence:
                case kSyncFenceNoWorkSteal:
                    if (listCount == 0)
                        list[listCount++] = primary;
                    jobCount = 1;
                    useBatchDispatcher = false;
                    break;
                case kScheduleJob:
                case kSetWorkerThreadCount:
                    jobCount = 1;
                    break;
                case kJobForEach:
                case kJobForEachWithCombine:
                    listCount = 0;
                    if (depends)
                        list[listCount++] = primary;
                    break;
                case kDirectCall:
                    listCount = 0;
                    if (depends)
                        list[listCount++] = primary;
                    jobCount = 1;
                    useBatchDispatcher = false;
                    break;
                case kScheduleDifferentJobsConcurrent:
                    listCount = 0;
                    if (depends)
                        list[listCount++] = primary;
                    useBatchDispatcher = false;
                    break;
            }

            ScheduleInstruction& instruction = data.instructions.emplace_back();
            instruction.kind = kind;
            instruction.jobCount = jobCount;
            instruction.useBatchDispatcher = useBatchDispatcher;
            instruction.highPriority = highPriority;
            instruction.index = n;
            instruction.workerThreadCount = workers;
            for (int i = 0; i < listCount; ++i)
            {
                ScheduleInstruction& dependency = data.instructions[size_t(list[i])];
                instruction.dependencies[i] = &dependency;
                instruction.dependencyFences[i] = &dependency.fence;
            }
            instruction.dependencyCount = listCount;
            instruction.dependencyFenceCount = listCount;
            for (int i = 0; i < jobCount; ++i)
            {
                instruction.expectedValues[i] = n;
                instruction.actualValues[i] = -3;
            }
            instruction.valueCount = jobCount;
            instruction.expectsCombineJob = kind == kJobForEachWithCombine;
        }
    }

    void SharedData::ExecuteInstruction(int, ScheduleInstruction& instruction, int& pendingDispatcherJobs, JobBatchDispatcher& dispatcher)
    {
        if (instruction.useBatchDispatcher)
        {
            ++pendingDispatcherJobs;
        }
        else if (pendingDispatcherJobs > 0)
        {
            dispatcher.KickJobs();
            pendingDispatcherJobs = 0;
        }

        if (instruction.kind == kSyncFence || instruction.kind == kSyncFenceNoWorkSteal || instruction.kind == kDirectCall)
        {
            for (int i = 0; i < instruction.dependencyFenceCount; ++i)
            {
                const JobFence& fence = *instruction.dependencyFences[i];
                if (instruction.kind == kSyncFenceNoWorkSteal)
                    GetJobQueue()->WaitForJobGroupID(fence.groupID, JobQueue::kJobQueueNoWorkSteal);
                else
                    SyncFenceNoClear(fence);
            }
            SetJobValuesAndExpectDependencies(&instruction);
            return;
        }

        JobFence combined;
        const bool hasDependency = instruction.dependencyCount > 0;
        if (hasDependency)
        {
            JobFence fences[10];
            for (int i = 0; i < instruction.dependencyFenceCount; ++i)
                fences[i] = *instruction.dependencyFences[i];
            ScheduleMultiDependencyJob(combined, dispatcher, fences, instruction.dependencyFenceCount, kMemTempJobAlloc);
            if (!instruction.useBatchDispatcher)
                dispatcher.KickJobs();
        }
        const JobPriority priority = instruction.highPriority ? kHighJobPriority : kNormalJobPriority;
        JobFunc single = instruction.kind == kSetWorkerThreadCount ? SetJobValuesAndExpectDependenciesAndSetWorkerThreadCount : SetJobValuesAndExpectDependencies;
        JobFunc combine = instruction.kind == kJobForEachWithCombine ? SetJobValuesAndExpectDependenciesForEachCombine : nullptr;

        switch (instruction.kind)
        {
            case kScheduleJob:
            case kSetWorkerThreadCount:
                if (instruction.useBatchDispatcher)
                    dispatcher.ScheduleJobDependsInternal(instruction.fence, single, &instruction, combined);
                else if (hasDependency)
                    ScheduleJobDependsInternal(instruction.fence, single, &instruction, combined, priority);
                else
                    ScheduleJobInternal(instruction.fence, single, &instruction, priority);
                break;
            case kJobForEach:
            case kJobForEachWithCombine:
                if (instruction.useBatchDispatcher)
                    dispatcher.ScheduleJobForEachInternal(instruction.fence, SetJobValuesAndExpectDependenciesForEach, &instruction,
                        instruction.jobCount, combine, combined);
                else if (hasDependency)
                    ScheduleJobForEachDependsInternal(instruction.fence, SetJobValuesAndExpectDependenciesForEach, &instruction,
                        instruction.jobCount, combined, combine, priority);
                else
                    ScheduleJobForEachInternal(instruction.fence, SetJobValuesAndExpectDependenciesForEach, &instruction, instruction.jobCount,
                        combine, priority);
                break;
            case kScheduleDifferentJobsConcurrent:
            {
                const size_t count = size_t(instruction.jobCount);
                instruction.concurrentJobs = static_cast<Job*>(malloc_internal(sizeof(Job) * count, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
                instruction.concurrentJobData = static_cast<ConcurrentJobData*>(
                    malloc_internal(sizeof(ConcurrentJobData) * count, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__));
                for (size_t i = 0; i < count; ++i)
                {
                    instruction.concurrentJobData[i] = ConcurrentJobData{ &instruction, int(i) };
                    instruction.concurrentJobs[i] = Job{ SetJobValuesAndExpectDependenciesConcurrent, &instruction.concurrentJobData[i] };
                }
                if (hasDependency)
                    ScheduleDifferentJobsConcurrentDepends(instruction.fence, instruction.concurrentJobs, instruction.jobCount, combined, priority);
                else
                    ScheduleDifferentJobsConcurrent(instruction.fence, instruction.concurrentJobs, instruction.jobCount, priority);
                break;
            }
            default:
                break;
        }
        ClearFenceWithoutSync(combined);
    }

    void ExecuteProgram(SharedData& data)
    {
        JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
        int pendingDispatcherJobs = 0;
        for (size_t i = 0; i < data.instructions.size(); ++i)
            data.ExecuteInstruction(int(i), data.instructions[i], pendingDispatcherJobs, dispatcher);
    }

    void ScheduleRandomSet(Rand& rand, SharedData& data, Config config, int count)
    {
        CreateRandomSet(rand, data, config, count);
        ExecuteProgram(data);
    }

    void WaitAndCheck(SharedData& data, bool lastToFirst)
    {
        const int count = int(data.instructions.size());
        for (int k = 0; k < count; ++k)
        {
            ScheduleInstruction& instruction = data.instructions[size_t(lastToFirst ? count - 1 - k : k)];
            SyncFenceNoClear(instruction.fence);
            EnsureInstructionHasSuccessfullyCompleted(&instruction);
        }
    }

    enum DependsMode
    {
        kNoDepends,
        kRandomDepends,
        kPrevDepends,
    };

    enum Family
    {
        kFamilyScheduleJob,
        kFamilyBatchDispatcherScheduleJob,
        kFamilyScheduleDifferentJobsConcurrent,
        kFamilyJobForEach,
        kFamilyBatchDispatcherJobForEach,
        kFamilyJobForEachWithCombine,
        kFamilyBatchDispatcherJobForEachWithCombine,
        kFamilySyncFence,
        kFamilySyncFenceNoWorkSteal,
        kFamilyDirectCall,
    };

    Config FamilyConfig(Family family, DependsMode mode)
    {
        Config config = {};
        switch (family)
        {
            case kFamilyScheduleJob: config.scheduleJobWeight = 100; break;
            case kFamilyBatchDispatcherScheduleJob: config.scheduleJobWeight = 100; config.batchDispatcherPercent = 100; break;
            case kFamilyScheduleDifferentJobsConcurrent: config.concurrentJobsWeight = 100; break;
            case kFamilyJobForEach: config.jobForEachWeight = 100; break;
            case kFamilyBatchDispatcherJobForEach: config.jobForEachWeight = 100; config.batchDispatcherPercent = 100; break;
            case kFamilyJobForEachWithCombine: config.jobForEachWithCombineWeight = 100; break;
            case kFamilyBatchDispatcherJobForEachWithCombine: config.jobForEachWithCombineWeight = 100; config.batchDispatcherPercent = 100; break;
            case kFamilySyncFence: config.syncFenceWeight = 100; break;
            case kFamilySyncFenceNoWorkSteal: config.syncFenceNoWorkStealWeight = 100; break;
            case kFamilyDirectCall: config.directCallWeight = 100; break;
        }
        config.dependsPercent = mode == kNoDepends ? 0 : 100;
        // The concurrent family keeps random primaries in both depending modes.
        config.prevDependsPercent = mode == kPrevDepends && family != kFamilyScheduleDifferentJobsConcurrent ? 100 : 0;
        return config;
    }

    void RunProgramTest(Config config, int count)
    {
        Rand rand(0);
        SharedData data;
        ScheduleRandomSet(rand, data, config, count);
        WaitAndCheck(data, true);
    }

    void RunFamilyTest(Family family, DependsMode mode)
    {
        const int count = family == kFamilyScheduleJob && mode == kRandomDepends ? 15 : 40;
        RunProgramTest(FamilyConfig(family, mode), count);
    }

    void RunRandomTest(int instructionCount, int repetitions)
    {
        Rand rand(0);
        const int passValues[3] = { 0, 2, 10 };
        for (int repetition = 0; repetition < repetitions; ++repetition)
        {
            for (int v : passValues)
            {
                SharedData* programs[10];
                for (int k = 0; k < 10; ++k)
                {
                    Config config = { 1, 1, 50, 20, 10, 2, 20, 0, 50, 50, 50, 10 };
                    const bool withoutWaits = k == 1 || k == 3 || k == 5 || k == 7;
                    if (withoutWaits)
                    {
                        config.syncFenceWeight = 0;
                        config.syncFenceNoWorkStealWeight = 0;
                        config.directCallWeight = 0;
                    }
                    if (k == 0)
                    {
                        config.setWorkerThreadCountWeight = v;
                        config.batchDispatcherPercent = 0;
                    }
                    if (k == 4 || k == 5)
                        config.batchDispatcherPercent = 100;
                    if (k == 6 || k == 7)
                        config.batchDispatcherPercent = 0;
                    if (k == 8)
                        config.highPriorityPercent = 50;
                    if (k == 9)
                        config.highPriorityPercent = 100;
                    programs[k] = new (kMemTempJobAlloc, 16, __FILE__, __LINE__) SharedData();
                    CreateRandomSet(rand, *programs[k], config, instructionCount);
                }
                for (int k = 0; k < 10; ++k)
                    ExecuteProgram(*programs[k]);
                for (int k = 0; k < 10; ++k)
                    WaitAndCheck(*programs[k], k % 2 == 0);
                for (int k = 9; k >= 0; --k)
                    delete_internal(programs[k], kMemTempJobAlloc);
            }
        }
    }

    void AllJobQueueRandomStressTests(Testing::TestCaseEmitter<int>& emitter)
    {
        for (int workers = 1; workers <= 16; ++workers)
            emitter.WithValues(workers);
    }

    // Scope objects of a stress case, in construction order.
    struct StressCaseScope
    {
        explicit StressCaseScope(int workerCount)
            : jobSystem(workerCount)
        {
        }
        AutoJobSystemForTests jobSystem;
        AutoJobDebuggerDisable jobDebugger;
    };
}

#define JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, Name, FamilyValue) \
    DEFINE_TEST(Name##_NoDepends, RunFamilyTest(FamilyValue, kNoDepends)) \
    DEFINE_TEST(Name##_RandomDepends, RunFamilyTest(FamilyValue, kRandomDepends)) \
    DEFINE_TEST(Name##_PrevDepends, RunFamilyTest(FamilyValue, kPrevDepends))

#define JOB_QUEUE_RANDOM_FAMILIES_BEFORE_SYNC_FENCE(DEFINE_TEST)                                          \
    JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, ScheduleJob, kFamilyScheduleJob)                                 \
    JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, BatchDispatcher_ScheduleJob, kFamilyBatchDispatcherScheduleJob) \
    JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, ScheduleDifferentJobsConcurrent, kFamilyScheduleDifferentJobsConcurrent) \
    JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, JobForEach, kFamilyJobForEach)                                   \
    JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, BatchDispatcher_JobForEach, kFamilyBatchDispatcherJobForEach)    \
    JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, JobForEachWithCombine, kFamilyJobForEachWithCombine)             \
    JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, BatchDispatcher_JobForEachWithCombine, kFamilyBatchDispatcherJobForEachWithCombine) \
    JOB_QUEUE_RANDOM_FAMILY(DEFINE_TEST, SyncFence, kFamilySyncFence)

#define JOB_QUEUE_RANDOM_TEST(Name, Body) \
    TEST(Name)                            \
    {                                     \
        using namespace JobQueueRandomTests; \
        Body;                             \
    }

#define JOB_QUEUE_RANDOM_STRESS_TEST(Name, Body)                                                                          \
    PARAMETRIC_TEST_WITH_ATTRIBUTES(Name, JobQueueRandomTests::AllJobQueueRandomStressTests,                               \
        (TestAttributes::KnownFailure(1030576, "Unstable on Linux")), int workerCount)                                    \
    {                                                                                                                     \
        using namespace JobQueueRandomTests;                                                                              \
        StressCaseScope scope(workerCount);                                                                               \
        Body;                                                                                                             \
    }

INTEGRATION_TEST_SUITE(JobQueueRandom)
{
    JOB_QUEUE_RANDOM_FAMILIES_BEFORE_SYNC_FENCE(JOB_QUEUE_RANDOM_TEST)
    JOB_QUEUE_RANDOM_FAMILY(JOB_QUEUE_RANDOM_TEST, SyncFenceNoWorkSteal, kFamilySyncFenceNoWorkSteal)
    JOB_QUEUE_RANDOM_FAMILY(JOB_QUEUE_RANDOM_TEST, DirectCall, kFamilyDirectCall)
    JOB_QUEUE_RANDOM_TEST(Random_Quick, RunRandomTest(2500, 1))
}

STRESS_TEST_SUITE(JobQueueRandomStress)
{
    JOB_QUEUE_RANDOM_FAMILIES_BEFORE_SYNC_FENCE(JOB_QUEUE_RANDOM_STRESS_TEST)
    JOB_QUEUE_RANDOM_FAMILY(JOB_QUEUE_RANDOM_STRESS_TEST, DirectCall, kFamilyDirectCall)
    JOB_QUEUE_RANDOM_STRESS_TEST(ChangingWorkerThreadCount,
        RunProgramTest(Config{ 0, 0, 100, 0, 0, 0, 0, 10, 0, 0, 0, 0 }, 40))
    JOB_QUEUE_RANDOM_STRESS_TEST(Random_Long, RunRandomTest(7000, 5))
}
