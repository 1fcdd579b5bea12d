// 4x4 multiply, inversion and quaternion rotation of vectors: the engine's
// math types against glm, on the same 256 transforms per iteration.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <vector>

namespace
{
    const int kCount = 256;

    // A fixed sequence, so every run measures the same data.
    struct Sequence
    {
        uint32_t state = 12345;
        float Next(float low, float high)
        {
            state = state * 1664525u + 1013904223u;
            return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
        }
    };

    struct Data
    {
        std::vector<Matrix4x4f> matrices;
        std::vector<glm::mat4> glmMatrices;
        std::vector<Quaternionf> rotations;
        std::vector<glm::quat> glmRotations;
        std::vector<Vector3f> vectors;
        std::vector<glm::vec3> glmVectors;

        Data()
        {
            Sequence random;
            for (int i = 0; i < kCount; ++i)
            {
                const Quaternionf q = Normalize(Quaternionf(random.Next(-1, 1), random.Next(-1, 1), random.Next(-1, 1), random.Next(-1, 1)));
                Matrix4x4f m;
                m.SetTRS(Vector3f(random.Next(-10, 10), random.Next(-10, 10), random.Next(-10, 10)), q,
                         Vector3f(random.Next(0.5f, 2), random.Next(0.5f, 2), random.Next(0.5f, 2)));
                matrices.push_back(m);
                glm::mat4 g;
                std::memcpy(glm::value_ptr(g), m.GetPtr(), sizeof(float) * 16);  // both column-major
                glmMatrices.push_back(g);

                rotations.push_back(q);
                glmRotations.push_back(glm::quat(q.w, q.x, q.y, q.z));
                const Vector3f v(random.Next(-5, 5), random.Next(-5, 5), random.Next(-5, 5));
                vectors.push_back(v);
                glmVectors.push_back(glm::vec3(v.x, v.y, v.z));
            }
        }
    };

    const Data& GetData()
    {
        static const Data data;
        return data;
    }

    void Multiply_Engine(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<Matrix4x4f> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                MultiplyMatrices4x4(&data.matrices[i], &data.matrices[(i + 1) % kCount], &out[i]);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(Multiply_Engine);

    void Multiply_EngineReference(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<Matrix4x4f> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                MultiplyMatrices4x4REF(&data.matrices[i], &data.matrices[(i + 1) % kCount], &out[i]);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(Multiply_EngineReference);

    void Multiply_glm(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<glm::mat4> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                out[i] = data.glmMatrices[i] * data.glmMatrices[(i + 1) % kCount];
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(Multiply_glm);

    void InverseFull_Engine(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<Matrix4x4f> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                InvertMatrix4x4_Full(data.matrices[i].GetPtr(), out[i].GetPtr());
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(InverseFull_Engine);

    void InverseFull_glm(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<glm::mat4> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                out[i] = glm::inverse(data.glmMatrices[i]);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(InverseFull_glm);

    void InverseAffine_Engine(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<Matrix4x4f> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                InvertMatrix4x4_General3D(data.matrices[i].GetPtr(), out[i].GetPtr());
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(InverseAffine_Engine);

    void InverseAffine_glm(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<glm::mat4> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                out[i] = glm::affineInverse(data.glmMatrices[i]);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(InverseAffine_glm);

    void RotateVector_Engine(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<Vector3f> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                out[i] = RotateVectorByQuat(data.rotations[i], data.vectors[i]);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(RotateVector_Engine);

    void RotateVector_glm(benchmark::State& state)
    {
        const Data& data = GetData();
        std::vector<glm::vec3> out(kCount);
        for (auto _ : state)
        {
            for (int i = 0; i < kCount; ++i)
                out[i] = data.glmRotations[i] * data.glmVectors[i];
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    }
    BENCHMARK(RotateVector_glm);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "_EngineReference", "_glm" }, { "_Engine", "_glm" } };
    return RunBenchmarkProgram(argc, argv, program);
}
