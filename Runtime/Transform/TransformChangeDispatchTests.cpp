#include "Runtime/Transform/TransformChangeDispatch.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    // A dispatch of its own, apart from the engine-wide instance.
    struct PrivateDispatchFixture
    {
        TransformChangeDispatch dispatch;
    };
}

UNIT_TEST_SUITE(TransformChangeDispatch)
{
    TEST_FIXTURE(PrivateDispatchFixture, MaxSystems_AreSupported_OneMoreFails)
    {
        for (int i = 0; i < 64; ++i)
            dispatch.RegisterSystem(Format("System%d", i).c_str(), 7);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, Format("Only up to %d systems are supported in TransformChangeDispatch", 64).c_str());
        dispatch.RegisterSystem(Format("System%d", 64).c_str(), 7);
    }

    TEST_FIXTURE(PrivateDispatchFixture, GetChangeMaskForInterest_WithOneSystem_ReturnsInterestedSystem)
    {
        const TransformChangeSystemHandle system = dispatch.RegisterSystem("system", 7);
        CHECK_EQUAL(system.Mask(), dispatch.GetChangeMaskForInterest(7));
    }

    TEST_FIXTURE(PrivateDispatchFixture, GetChangeMaskForInterest_WithMultipleSystems_ReturnsCorrectSystems)
    {
        const TransformChangeSystemHandle system1 = dispatch.RegisterSystem("system1", 7);
        const TransformChangeSystemHandle system2 = dispatch.RegisterSystem("system2", 7);
        const TransformChangeSystemHandle system3 = dispatch.RegisterSystem("system3", 7);
        CHECK_EQUAL(system1.Mask() | system2.Mask() | system3.Mask(), dispatch.GetChangeMaskForInterest(7));
    }

    TEST_FIXTURE(PrivateDispatchFixture, GetChangeMaskForInterest_WithMultipleDifferentSystems_ReturnsCorrectSystems)
    {
        const TransformChangeSystemHandle system1 = dispatch.RegisterSystem("system1", 7);
        const TransformChangeSystemHandle system2 = dispatch.RegisterSystem("system2", 7);
        const TransformChangeSystemHandle system3 = dispatch.RegisterSystem("system3", 8);
        CHECK_EQUAL(system1.Mask() | system2.Mask(), dispatch.GetChangeMaskForInterest(7));
        CHECK_EQUAL(system3.Mask(), dispatch.GetChangeMaskForInterest(8));
    }

    TEST_FIXTURE(PrivateDispatchFixture, RegisteredSystem_CanBe_Unregistered)
    {
        TransformChangeSystemHandle system = dispatch.RegisterSystem("system", 7);
        CHECK_EQUAL(system.Mask(), dispatch.GetChangeMaskForInterest(7));
        dispatch.UnregisterSystem(system);
        CHECK_EQUAL(0u, dispatch.GetChangeMaskForInterest(7));
    }

    TEST_FIXTURE(PrivateDispatchFixture, UnregisterSystem_DoesClear_SystemIndex)
    {
        TransformChangeSystemHandle system = dispatch.RegisterSystem("system", 7);
        CHECK(system.index != TransformChangeSystemHandle::kInvalidIndex);
        dispatch.UnregisterSystem(system);
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, system.index);
    }

    TEST_FIXTURE(PrivateDispatchFixture, UnregisterSystem_DoubleUnregister_DoesNothing)
    {
        TransformChangeSystemHandle system = dispatch.RegisterSystem("system", 7);
        dispatch.UnregisterSystem(system);
        dispatch.UnregisterSystem(system);
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, system.index);
    }

    TEST_FIXTURE(PrivateDispatchFixture, UnregisterFreesIndex)
    {
        TransformChangeSystemHandle system0;
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, system0.index);
        system0 = dispatch.RegisterSystem("system0", 7);
        CHECK_EQUAL(0u, system0.index);
        const TransformChangeSystemHandle system1 = dispatch.RegisterSystem("system1", 7);
        CHECK_EQUAL(1u, system1.index);
        dispatch.UnregisterSystem(system0);
        CHECK_EQUAL(TransformChangeSystemHandle::kInvalidIndex, system0.index);
        system0 = dispatch.RegisterSystem("system0", 7);
        CHECK_EQUAL(0u, system0.index);
    }
}
