// World position and local-to-world matrix at depths 1, 10, 100 and 2,000
// against glm composing the same TRS chain; a root move of a 10^4-node block
// collected by 8 systems; the test whether changes might exist when none do.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Math/Simd/vec-quat.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <math.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace
{
    struct Trs
    {
        glm::vec3 t;
        glm::quat q;
        glm::vec3 s;
    };

    Trs ChainValues(uint32_t i)
    {
        const float a = float(i);
        const glm::vec3 axis = glm::normalize(glm::vec3(sinf(a * 1.3f), 1.0f, cosf(a * 0.4f)));
        const float half = 0.03f;
        return Trs{ glm::vec3(0.1f, 0.05f * cosf(a), 0.02f), glm::quat(cosf(half), axis * sinf(half)), glm::vec3(1.0f + 0.002f * sinf(a), 1.0f, 1.0f) };
    }

    // One chain in a block and the same chain as glm values with parents.
    struct Chain
    {
        TransformHierarchy* block;
        std::vector<Trs> glmValues;
        std::vector<int32_t> parents;

        explicit Chain(uint32_t depth)
        {
            block = TransformInternal::CreateTransformHierarchy(depth, kMemTransform);
            TransformInternal::AllocateTransformThread(*block, 0, depth - 1);
            for (uint32_t i = 0; i < depth; ++i)
            {
                const Trs v = ChainValues(i);
                glmValues.push_back(v);
                parents.push_back(int32_t(i) - 1);
                block->parentIndices[i] = int32_t(i) - 1;
                block->deepChildCounts[i] = depth - i;
                block->interestedSystems[i] = block->changedSystems[i] = 0;
                TransformInternal::InitLocalTRS(TransformAccess{ block, i }, math::float3(v.t.x, v.t.y, v.t.z),
                    math::float4(v.q.x, v.q.y, v.q.z, v.q.w), math::float3(v.s.x, v.s.y, v.s.z));
            }
        }
        ~Chain() { TransformInternal::DestroyTransformHierarchy(block); }
    };

    void BM_Engine_WorldPosition(benchmark::State& state)
    {
        Chain chain(uint32_t(state.range(0)));
        const TransformAccessReadOnly leaf(chain.block, uint32_t(state.range(0) - 1));
        for (auto _ : state)
            benchmark::DoNotOptimize(TransformInternal::CalculateGlobalPosition(leaf));
    }

    void BM_Glm_WorldPosition(benchmark::State& state)
    {
        Chain chain(uint32_t(state.range(0)));
        const int32_t leaf = int32_t(state.range(0) - 1);
        for (auto _ : state)
        {
            glm::vec3 p = chain.glmValues[leaf].t;
            for (int32_t a = chain.parents[leaf]; a != -1; a = chain.parents[a])
                p = chain.glmValues[a].t + chain.glmValues[a].q * (chain.glmValues[a].s * p);
            benchmark::DoNotOptimize(p);
        }
    }

    void BM_Engine_LocalToWorldMatrix(benchmark::State& state)
    {
        Chain chain(uint32_t(state.range(0)));
        const TransformAccessReadOnly leaf(chain.block, uint32_t(state.range(0) - 1));
        for (auto _ : state)
            benchmark::DoNotOptimize(TransformInternal::CalculateGlobalMatrix(leaf));
    }

    void BM_Glm_LocalToWorldMatrix(benchmark::State& state)
    {
        Chain chain(uint32_t(state.range(0)));
        const int32_t leaf = int32_t(state.range(0) - 1);
        for (auto _ : state)
        {
            glm::mat4 m(1.0f);
            for (int32_t a = leaf; a != -1; a = chain.parents[a])
            {
                const Trs& v = chain.glmValues[a];
                m = glm::translate(glm::mat4(1.0f), v.t) * glm::mat4_cast(v.q) * glm::scale(glm::mat4(1.0f), v.s) * m;
            }
            benchmark::DoNotOptimize(m);
        }
    }

    const int kDepths[] = { 1, 10, 100, 2000 };

    // A root with 100 children of 99 children each: 10^4 transforms, every
    // one interested in 8 position systems.
    struct MovedBlock
    {
        TransformChangeDispatch dispatch;
        TransformChangeSystemHandle systems[8];
        TransformHierarchy* block;

        MovedBlock()
        {
            for (TransformChangeSystemHandle& system : systems)
                system = dispatch.RegisterSystem("position", TransformChangeDispatch::kInterestT);
            const uint32_t count = 10000;
            block = TransformInternal::CreateTransformHierarchy(count, kMemTransform);
            TransformInternal::AllocateTransformThread(*block, 0, count - 1);
            block->parentIndices[0] = -1;
            block->deepChildCounts[0] = count;
            uint32_t slot = 1;
            for (uint32_t c = 0; c < 100 && slot < count; ++c)
            {
                const uint32_t child = slot++;
                block->parentIndices[child] = 0;
                const uint32_t grandchildren = c == 99 ? count - slot : 99;
                block->deepChildCounts[child] = grandchildren + 1;
                for (uint32_t g = 0; g < grandchildren; ++g)
                {
                    block->parentIndices[slot] = int32_t(child);
                    block->deepChildCounts[slot++] = 1;
                }
            }
            for (uint32_t i = 0; i < count; ++i)
            {
                block->changedSystems[i] = 0;
                block->interestedSystems[i] = 0;
                TransformInternal::InitLocalTRS(TransformAccess{ block, i }, math::float3(math::ZERO), math::quatIdentity(), math::float3(1.0f));
                for (const TransformChangeSystemHandle& system : systems)
                    dispatch.SetSystemInterested(TransformAccess{ block, i }, system, true);
            }
        }
        ~MovedBlock()
        {
            dispatch.RemoveTransformHierarchy(*block);
            TransformInternal::DestroyTransformHierarchy(block);
        }
    };

    void BM_Engine_SetRootPositionThenCollectBy8Systems(benchmark::State& state)
    {
        MovedBlock moved;
        dynamic_array<TransformAccessReadOnly> changed(kMemDynamicArray);
        float x = 0.0f;
        size_t reported = 0;
        for (auto _ : state)
        {
            x += 1.0f;
            TransformInternal::SetLocalT(TransformAccess{ moved.block, 0 }, math::float3(x, 0.0f, 0.0f));
            moved.dispatch.QueueTransformChangeIfHasChanged(*moved.block);
            for (const TransformChangeSystemHandle& system : moved.systems)
                reported += moved.dispatch.GetAndClearChangedTransforms(system, changed);
        }
        state.counters["transforms"] = double(reported) / double(state.iterations());
    }

    void BM_Engine_MightChangesExist_NothingChanged(benchmark::State& state)
    {
        MovedBlock moved;
        uint64_t mask = 0;
        for (const TransformChangeSystemHandle& system : moved.systems)
            mask |= system.Mask();
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(mask);
            benchmark::DoNotOptimize(moved.dispatch.MightChangesExist(mask));
        }
    }
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "Engine_", "Glm_" } };
    program.setUp = []() {
        for (int depth : kDepths)
        {
            benchmark::RegisterBenchmark("Engine_WorldPosition", BM_Engine_WorldPosition)->Arg(depth);
            benchmark::RegisterBenchmark("Glm_WorldPosition", BM_Glm_WorldPosition)->Arg(depth);
            benchmark::RegisterBenchmark("Engine_LocalToWorldMatrix", BM_Engine_LocalToWorldMatrix)->Arg(depth);
            benchmark::RegisterBenchmark("Glm_LocalToWorldMatrix", BM_Glm_LocalToWorldMatrix)->Arg(depth);
        }
        benchmark::RegisterBenchmark("Engine_SetRootPositionThenCollectBy8Systems", BM_Engine_SetRootPositionThenCollectBy8Systems);
        benchmark::RegisterBenchmark("Engine_MightChangesExist_NothingChanged", BM_Engine_MightChangesExist_NothingChanged);
        return true;
    };
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        const auto ratio = [&reporter](const char* engine, const char* peer, int depth) {
            const std::string suffix = "/" + std::to_string(depth);
            return reporter.Ratio(engine + suffix, peer + suffix);
        };
        for (int depth : kDepths)
        {
            printf("engine time / glm time at depth %d: world position %.2f, local-to-world matrix %.2f\n", depth,
                ratio("Engine_WorldPosition", "Glm_WorldPosition", depth), ratio("Engine_LocalToWorldMatrix", "Glm_LocalToWorldMatrix", depth));
        }
    };
    return RunBenchmarkProgram(argc, argv, program);
}
