// Frustum culling of many boxes against a camera's six planes: the engine's
// scalar plane-set test and its four-planes-per-step form, side by side with
// a plain scalar loop over the planes written here.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdint.h>

#include <vector>

namespace
{
    // A fixed sequence, so every run culls the same boxes.
    struct Sequence
    {
        uint32_t state = 12345;
        float Next(float low, float high)
        {
            state = state * 1664525u + 1013904223u;
            return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
        }
    };

    // The six planes of a 60-degree perspective camera at the origin looking
    // down -z (near 0.3, far 500), extracted from its projection matrix with
    // inward normals.
    void CameraPlanes(Plane* planes)
    {
        Matrix4x4f m;
        m.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 500.0f);
        const auto row = [&m](int r) { return Vector4f(m.Get(r, 0), m.Get(r, 1), m.Get(r, 2), m.Get(r, 3)); };
        const Vector4f w = row(3);
        const Vector4f rows[6] = { w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2) };
        for (int i = 0; i < 6; ++i)
        {
            const float length = Magnitude(Vector3f(rows[i].x, rows[i].y, rows[i].z));
            planes[i] = Plane(Vector3f(rows[i].x, rows[i].y, rows[i].z) / length, rows[i].w / length);
        }
    }

    struct Scene
    {
        Plane planes[6];
        math::float4 blocks[8];
        int blockedCount;
        std::vector<AABB> boxes;

        explicit Scene(int count)
        {
            CameraPlanes(planes);
            blockedCount = PrepareOptimizedPlanes(planes, 6, blocks);
            // Boxes around the camera, about a quarter of them in view.
            Sequence random;
            boxes.reserve(count);
            for (int i = 0; i < count; ++i)
            {
                const Vector3f centre(random.Next(-400, 400), random.Next(-100, 100), random.Next(-500, 100));
                const Vector3f extent(random.Next(0.5f, 8), random.Next(0.5f, 8), random.Next(0.5f, 8));
                boxes.push_back(AABB(centre, extent));
            }
        }
    };

    // The baseline: for each box every plane in turn, the box's most inside
    // corner against it.
    bool PlainScalarVisible(const AABB& box, const Plane* planes)
    {
        for (int i = 0; i < 6; ++i)
        {
            const Vector3f& n = planes[i].normal;
            const float d = n.x * box.m_Center.x + n.y * box.m_Center.y + n.z * box.m_Center.z + planes[i].distance;
            const float r = std::abs(n.x) * box.m_Extent.x + std::abs(n.y) * box.m_Extent.y + std::abs(n.z) * box.m_Extent.z;
            if (d + r < 0.0f)
                return false;
        }
        return true;
    }

    template<class Cull>
    void RunCulling(benchmark::State& state, Cull cull)
    {
        const Scene scene(static_cast<int>(state.range(0)));
        std::vector<uint8_t> visible(scene.boxes.size());
        for (auto _ : state)
        {
            int visibleCount = 0;
            for (size_t i = 0; i < scene.boxes.size(); ++i)
            {
                const bool inView = cull(scene, scene.boxes[i]);
                visible[i] = inView;
                visibleCount += inView;
            }
            benchmark::DoNotOptimize(visibleCount);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.boxes.size()));
    }

    void BM_PlainScalarLoop(benchmark::State& state)
    {
        RunCulling(state, [](const Scene& scene, const AABB& box) { return PlainScalarVisible(box, scene.planes); });
    }

    void BM_EngineIntersectAABBPlaneBounds(benchmark::State& state)
    {
        RunCulling(state, [](const Scene& scene, const AABB& box) { return IntersectAABBPlaneBounds(box, scene.planes, 6); });
    }

    void BM_EngineIntersectAABBPlaneBoundsOptimized(benchmark::State& state)
    {
        RunCulling(state, [](const Scene& scene, const AABB& box) { return IntersectAABBPlaneBoundsOptimized(box, scene.blocks, 6); });
    }
}

BENCHMARK(BM_PlainScalarLoop)->Arg(1024)->Arg(16384)->Arg(262144);
BENCHMARK(BM_EngineIntersectAABBPlaneBounds)->Arg(1024)->Arg(16384)->Arg(262144);
BENCHMARK(BM_EngineIntersectAABBPlaneBoundsOptimized)->Arg(1024)->Arg(16384)->Arg(262144);

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "BM_EngineIntersectAABBPlaneBoundsOptimized", "BM_PlainScalarLoop" }, { "BM_EngineIntersectAABBPlaneBounds", "BM_PlainScalarLoop" } };
    return RunBenchmarkProgram(argc, argv, program);
}
