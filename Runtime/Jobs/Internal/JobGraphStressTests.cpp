#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/Internal/JobSystemTestsHelper.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

// Many tiny jobs over random dependency graphs: every job checks that each
// of its dependencies already ran, and runs exactly once itself.
namespace
{
    const int kMaxNodeDependencies = 4;

    struct GraphNode
    {
        int runs;
        int earlyRuns; // dependencies found not yet run
        int dependencies[kMaxNodeDependencies];
        int dependencyCount;
        GraphNode* nodes;
        JobFence fence;
    };

    void RunNode(void* userData)
    {
        GraphNode* node = static_cast<GraphNode*>(userData);
        for (int i = 0; i < node->dependencyCount; ++i)
        {
            if (__atomic_load_n(&node->nodes[node->dependencies[i]].runs, __ATOMIC_ACQUIRE) != 1)
                __atomic_add_fetch(&node->earlyRuns, 1, __ATOMIC_SEQ_CST);
        }
        __atomic_add_fetch(&node->runs, 1, __ATOMIC_SEQ_CST);
    }

    void RunRandomGraph(uint32_t seed, int nodeCount)
    {
        Rand rand(seed);
        dynamic_array<GraphNode> nodes(kMemTest);
        nodes.resize_initialized(size_t(nodeCount));
        JobBatchDispatcher dispatcher(kNormalJobPriority, 32);
        for (int n = 0; n < nodeCount; ++n)
        {
            GraphNode& node = nodes[n];
            node.nodes = nodes.data();
            node.dependencyCount = n == 0 ? 0 : RangedRandom(rand, 0, kMaxNodeDependencies + 1);
            JobFence dependencyFences[kMaxNodeDependencies];
            for (int d = 0; d < node.dependencyCount; ++d)
            {
                // Mostly near neighbours, so that chains form as well as fans.
                const int back = RangedRandom(rand, 1, (RangedRandom(rand, 0, 4) == 0 ? n : (n < 8 ? n : 8)) + 1);
                node.dependencies[d] = n - back;
                dependencyFences[d] = nodes[n - back].fence;
            }
            JobFence dependency;
            ScheduleMultiDependencyJob(dependency, dispatcher, dependencyFences, node.dependencyCount, kMemTempJobAlloc);
            const int how = RangedRandom(rand, 0, 4);
            if (how == 0)
                dispatcher.ScheduleJobDependsInternal(node.fence, RunNode, &node, dependency);
            else
                ScheduleJobDependsInternal(node.fence, RunNode, &node, dependency, how == 1 ? kHighJobPriority : kNormalJobPriority);
        }
        dispatcher.KickJobs();
        for (int n = nodeCount - 1; n >= 0; --n)
            SyncFenceNoClear(nodes[n].fence);

        int wrongRuns = 0;
        int earlyRuns = 0;
        for (int n = 0; n < nodeCount; ++n)
        {
            wrongRuns += nodes[n].runs != 1 ? 1 : 0;
            earlyRuns += nodes[n].earlyRuns;
        }
        CHECK_EQUAL(0, wrongRuns);
        CHECK_EQUAL(0, earlyRuns);
        for (int n = 0; n < nodeCount; ++n)
            SyncFence(nodes[n].fence);
    }

    void GraphWorkerCounts(Testing::TestCaseEmitter<int>& emitter)
    {
        const int counts[] = { 1, 2, 3, 4, 8, 16 };
        for (int count : counts)
            emitter.WithValues(count);
    }
}

INTEGRATION_TEST_SUITE(JobGraph)
{
    TEST(RandomDependencyGraph_EveryJobRunsOnceAfterItsDependencies)
    {
        RunRandomGraph(1, 2000);
    }
}

STRESS_TEST_SUITE(JobGraphStress)
{
    PARAMETRIC_TEST(RandomDependencyGraphs_ManyTinyJobs_EveryJobRunsOnceAfterItsDependencies, GraphWorkerCounts, int workerCount)
    {
        AutoJobSystemForTests jobSystem(workerCount);
        for (uint32_t seed = 0; seed < 8; ++seed)
            RunRandomGraph(seed, 20000);
    }
}
