#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/HandleManager.h"

PERFORMANCE_TEST_SUITE(HandleManager)
{
    void ReuseDelays(Testing::TestCaseEmitter<int>& emitter)
    {
        emitter.WithValues(0);
        emitter.WithValues(10);
        emitter.WithValues(100);
        emitter.WithValues(1000);
    }

    PARAMETRIC_TEST(AllocateAndFree_WithReuseDelay, ReuseDelays, int reuseDelay)
    {
        HandleManager manager;
        manager.SetReuseDelay(reuseDelay);
        HandleManager* managerPointer = &manager;
        {
            PERFORMANCE_TEST_LOOP(100000, -1)
            {
                int handle = PreventOptimization(managerPointer)->Allocate();
                PreventOptimization(managerPointer)->Free(PreventOptimization(handle));
            }
        }
    }
}
