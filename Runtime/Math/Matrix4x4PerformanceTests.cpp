#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestData.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

PERFORMANCE_TEST_SUITE(Matrix4x4)
{
    // Draws seed after seed until the affine inversion succeeds or fails as
    // asked; zeroing a row of the 3x3 part is what makes a matrix singular.
    Matrix4x4f GetRandomMatrix4x4f(bool invertible, uint32_t& seedCounter)
    {
        for (;;)
        {
            Matrix4x4f m;
            const uint32_t seed = seedCounter++;
            FillPerformanceTestData(m.m_Data, 16, -100.0f, 100.0f, seed);
            if (!invertible)
            {
                Rand rowPicker(seedCounter);
                const int row = static_cast<int>(rowPicker.Get() & 3);
                for (int column = 0; column < 4; ++column)
                    m.m_Data[row + 4 * column] = 0.0f;
            }
            Matrix4x4f scratch;
            if (InvertMatrix4x4_General3D(m.m_Data, scratch.m_Data) == invertible)
                return m;
        }
    }

    dynamic_array<Matrix4x4f> GetManyRandomMatrix4x4f(size_t count, float invertibleShare)
    {
        dynamic_array<Matrix4x4f> matrices(kMemDynamicArray);
        Rand generator(0);
        uint32_t seedCounter = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const bool invertible = invertibleShare > generator.GetFloat();
            matrices.push_back(GetRandomMatrix4x4f(invertible, seedCounter));
        }
        return matrices;
    }

    void InvertibleShares(Testing::TestCaseEmitter<float>& emitter)
    {
        emitter.WithValues(0.0f);
        emitter.WithValues(0.2f);
        emitter.WithValues(0.4f);
        emitter.WithValues(0.6f);
        emitter.WithValues(0.8f);
        emitter.WithValues(1.0f);
    }

    PARAMETRIC_TEST(Invert_General3D, InvertibleShares, float invertibleShare)
    {
        dynamic_array<Matrix4x4f> matrices = GetManyRandomMatrix4x4f(1000, invertibleShare);
        Matrix4x4f output;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            for (size_t i = 0; i < matrices.size(); ++i)
            {
                Matrix4x4f& out = PreventOptimization(output);
                const Matrix4x4f& in = PreventOptimization(matrices[i]);
                InvertMatrix4x4_General3D(in.m_Data, out.m_Data);
            }
        }
        PreventOptimization(output);
        PreventOptimization(matrices);
    }
}
