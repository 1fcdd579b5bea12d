#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"

#include "Runtime/Testing/Testing.h"

namespace
{
    // A dispatcher of its own with all 31 slots free; never touches the
    // engine-wide one.
    struct RegistrationFixture
    {
        static void Callback(const TransformAccess*, uint32_t) {}

        TransformHierarchyChangeDispatch m_Dispatch;
    };
}

UNIT_TEST_SUITE(TransformHierarchyChangeDispatch)
{
    TEST_FIXTURE(RegistrationFixture, IsRegisteredSystem_WhenSystemHandleIsInvalid_ReturnsFalse)
    {
        TransformHierarchyChangeSystemHandle system;
        system.index = TransformHierarchyChangeSystemHandle::kInvalidIndex;
        CHECK(!m_Dispatch.IsRegisteredSystem(system));
    }

    TEST_FIXTURE(RegistrationFixture, IsRegisteredSystem_WhenSystemNotRegistered_ReturnsFalse)
    {
        TransformHierarchyChangeSystemHandle system;
        system.index = 0;
        CHECK(!m_Dispatch.IsRegisteredSystem(system));
    }

    TEST_FIXTURE(RegistrationFixture, IsRegisteredSystem_WhenSystemRegistered_ReturnsTrue)
    {
        const TransformHierarchyChangeSystemHandle system = m_Dispatch.RegisterSystem("system", 1, Callback);
        CHECK(m_Dispatch.IsRegisteredSystem(system));
    }

    TEST_FIXTURE(RegistrationFixture, RegisterSystem_ReturnsUniqueHandle)
    {
        const TransformHierarchyChangeSystemHandle systemA = m_Dispatch.RegisterSystem("systemA", 1, Callback);
        const TransformHierarchyChangeSystemHandle systemB = m_Dispatch.RegisterSystem("systemB", 1, Callback);
        CHECK(systemA.index != systemB.index);
    }

    TEST_FIXTURE(RegistrationFixture, UnregisterSystem_ClearsSystemRegistration)
    {
        TransformHierarchyChangeSystemHandle system = m_Dispatch.RegisterSystem("system", 1, Callback);
        const TransformHierarchyChangeSystemHandle oldSystem = system;
        m_Dispatch.UnregisterSystem(system);
        CHECK_EQUAL(TransformHierarchyChangeSystemHandle::kInvalidIndex, system.index);
        CHECK(oldSystem.index != TransformHierarchyChangeSystemHandle::kInvalidIndex);
        CHECK(!m_Dispatch.IsRegisteredSystem(oldSystem));
    }

    TEST_FIXTURE(RegistrationFixture, RegisterSystem_ReusesUnregisteredHandles)
    {
        TransformHierarchyChangeSystemHandle system = m_Dispatch.RegisterSystem("system", 1, Callback);
        const uint32_t index = system.index;
        m_Dispatch.UnregisterSystem(system);
        const TransformHierarchyChangeSystemHandle newSystem = m_Dispatch.RegisterSystem("newSystem", 1, Callback);
        CHECK_EQUAL(index, newSystem.index);
    }
}
