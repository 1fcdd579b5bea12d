#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Testing/SerializationTestFixture.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(RemapPPtrTransfer)
{
    struct DoesNotTouchNonPPtrPropertyTest
    {
    };
    struct RemapsPPtrPropertyTest
    {
    };
    struct DidReadLastPPtrPropertyTest
    {
    };
    struct DidReadLastPPtrProperty2Test
    {
    };

    TEST_FIXTURE(SerializationTestFixture<DoesNotTouchNonPPtrPropertyTest>, Transfer_WithNonPPtrProperty_DoesNotChangeProperty)
    {
        core::string m_NonPPtrProperty("test", kMemString);
        RemapPPtrTransfer transfer(m_Flags, true);
        transfer.SetGenerateIDFunctor(this);
        transfer.Transfer(m_NonPPtrProperty, "m_NonPPtrProperty");
        CHECK(m_NonPPtrProperty == "test");
    }

    TEST_FIXTURE(SerializationTestFixture<RemapsPPtrPropertyTest>, Transfer_WithPPtrProperty_MapsToNewInstanceID)
    {
        m_InstanceIDRemap[InstanceID_Make(1234)] = InstanceID_Make(4321);
        PPtr<Object> m_PPtrProperty(InstanceID_Make(1234));
        RemapPPtrTransfer transfer(m_Flags, true);
        transfer.SetGenerateIDFunctor(this);
        transfer.Transfer(m_PPtrProperty, "m_PPtrProperty");
        CHECK(m_PPtrProperty.GetInstanceID() == InstanceID_Make(4321));
    }

    TEST_FIXTURE(SerializationTestFixture<DidReadLastPPtrPropertyTest>, DidReadLastPPtrProperty_WithPPtrProperty_IsTrue)
    {
        PPtr<Object> m_PPtrProperty(InstanceID_Make(0));
        RemapPPtrTransfer transfer(m_Flags, true);
        transfer.SetGenerateIDFunctor(this);
        transfer.Transfer(m_PPtrProperty, "m_PPtrProperty");
        CHECK(transfer.DidReadLastPPtrProperty());
    }

    TEST_FIXTURE(SerializationTestFixture<DidReadLastPPtrProperty2Test>, DidReadLastPPtrProperty_WithoutPPtrProperty_IsTrue)
    {
        RemapPPtrTransfer transfer(m_Flags, true);
        transfer.SetGenerateIDFunctor(this);
        CHECK(transfer.DidReadLastPPtrProperty());
    }
}
