#include "Runtime/Serialize/Remapper.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/Testing/Testing.h"

#include <algorithm>
#include <vector>

UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, const SerializedObjectIdentifier& identifier)
{
    stream << "{serializedFileIndex " << identifier.serializedFileIndex << " localIdentifierInFile " << identifier.localIdentifierInFile << "}";
    return stream;
}

UNIT_TEST_SUITE(Remapper)
{
    struct RemapperFixture
    {
        RemapperFixture() : instanceUnderTest(kMemSerialization) {}

        Remapper instanceUnderTest;
    };

    TEST_FIXTURE(RemapperFixture, InitialState_HasNoMappings)
    {
        CHECK_EQUAL(0, instanceUnderTest.GetMappingCount());
    }

    TEST_FIXTURE(RemapperFixture, GetOrGenerateInstanceID_Generates_PositiveIDs)
    {
        CHECK(InstanceID_AsSInt32Ref(instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 0))) > 0);
        CHECK(InstanceID_AsSInt32Ref(instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 1))) > 0);
        CHECK(InstanceID_AsSInt32Ref(instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 2))) > 0);
    }

    TEST_FIXTURE(RemapperFixture, GetOrGenerateInstanceID_ProducesSameID_ForExistingMappings)
    {
        const int instanceID = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 1));
        CHECK_EQUAL(1, instanceUnderTest.GetMappingCount());
        CHECK_EQUAL(instanceID, instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 1)));
        CHECK_EQUAL(1, instanceUnderTest.GetMappingCount());
    }

    TEST_FIXTURE(RemapperFixture, GetOrGenerateInstanceID_Ignores_InvalidFileID)
    {
        CHECK_EQUAL(0, instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(-1, 0)));
    }

    TEST_FIXTURE(RemapperFixture, IsInstanceIDMappedToAnything_ReturnsTrue_ForKnownMappings)
    {
        const int instanceID = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 1));
        CHECK(instanceUnderTest.IsInstanceIDMappedToAnything(instanceID));
    }

    TEST_FIXTURE(RemapperFixture, IsInstanceIDMappedToAnything_ReturnsFalse_ForUnknownMappings)
    {
        CHECK(!instanceUnderTest.IsInstanceIDMappedToAnything(InstanceID_Make(100)));
    }

    TEST_FIXTURE(RemapperFixture, IsSerializedObjectIdentifierMappedToAnything_ReturnsTrue_ForKnownMappings)
    {
        const SerializedObjectIdentifier obj(1, 1);
        instanceUnderTest.GetOrGenerateInstanceID(obj);
        CHECK(instanceUnderTest.IsSerializedObjectIdentifierMappedToAnything(obj));
    }

    TEST_FIXTURE(RemapperFixture, IsSerializedObjectIdentifierMappedToAnything_ReturnsFalse_ForUnknownMappings)
    {
        const SerializedObjectIdentifier obj(1, 1);
        CHECK(!instanceUnderTest.IsSerializedObjectIdentifierMappedToAnything(obj));
    }

    TEST_FIXTURE(RemapperFixture, SetupRemapping_DoesClear_ExistingMappings)
    {
        const SerializedObjectIdentifier originalSerializedID(1, 1);
        const SerializedObjectIdentifier newSerializedID(1, 2);
        const int originalInstanceID = instanceUnderTest.GetOrGenerateInstanceID(originalSerializedID);

        instanceUnderTest.SetupRemapping(originalInstanceID, newSerializedID);
        CHECK_EQUAL(1, instanceUnderTest.GetMappingCount());
        CHECK(instanceUnderTest.IsInstanceIDMappedToAnything(originalInstanceID));
        CHECK(instanceUnderTest.IsSerializedObjectIdentifierMappedToAnything(newSerializedID));
        CHECK(!instanceUnderTest.IsSerializedObjectIdentifierMappedToAnything(originalSerializedID));

        const int newInstanceID = InstanceID_Make(InstanceID_AsSInt32Ref(originalInstanceID) + 10);
        instanceUnderTest.SetupRemapping(newInstanceID, newSerializedID);
        CHECK_EQUAL(1, instanceUnderTest.GetMappingCount());
        CHECK(!instanceUnderTest.IsInstanceIDMappedToAnything(originalInstanceID));
        CHECK(instanceUnderTest.IsInstanceIDMappedToAnything(newInstanceID));
        CHECK(instanceUnderTest.IsSerializedObjectIdentifierMappedToAnything(newSerializedID));
    }

    TEST_FIXTURE(RemapperFixture, Remove_DoesNotLeave_DanglingMappings)
    {
        const SerializedObjectIdentifier obj(1, 1);
        const int instanceID = instanceUnderTest.GetOrGenerateInstanceID(obj);
        instanceUnderTest.Remove(instanceID);
        CHECK_EQUAL(0, instanceUnderTest.GetMappingCount());
        CHECK(!instanceUnderTest.IsInstanceIDMappedToAnything(instanceID));
        CHECK(!instanceUnderTest.IsSerializedObjectIdentifierMappedToAnything(obj));
    }

    TEST_FIXTURE(RemapperFixture, Remove_UnknownMapping_HasNoEffect)
    {
        const SerializedObjectIdentifier obj(1, 1);
        const int instanceID = instanceUnderTest.GetOrGenerateInstanceID(obj);
        instanceUnderTest.Remove(InstanceID_Make(InstanceID_AsSInt32Ref(instanceID) + 2));
        CHECK_EQUAL(1, instanceUnderTest.GetMappingCount());
        CHECK(instanceUnderTest.IsInstanceIDMappedToAnything(instanceID));
        CHECK(instanceUnderTest.IsSerializedObjectIdentifierMappedToAnything(obj));
    }

    TEST_FIXTURE(RemapperFixture, RemoveCompleteSerializedFileIndex_RemovesCorrectMappings_LeavesOthers)
    {
        int instanceIDs[4];
        instanceIDs[0] = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 1));
        instanceIDs[1] = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 2));
        instanceIDs[2] = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 3));
        instanceIDs[3] = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(2, 1));
        std::vector<int> removedInstanceIDs;
        instanceUnderTest.RemoveCompleteSerializedFileIndex(1, removedInstanceIDs);

        CHECK_EQUAL(1, instanceUnderTest.GetMappingCount());
        CHECK_EQUAL(3, removedInstanceIDs.size());
        CHECK(!instanceUnderTest.IsInstanceIDMappedToAnything(instanceIDs[0]));
        CHECK(!instanceUnderTest.IsInstanceIDMappedToAnything(instanceIDs[1]));
        CHECK(!instanceUnderTest.IsInstanceIDMappedToAnything(instanceIDs[2]));
        CHECK(instanceUnderTest.IsInstanceIDMappedToAnything(instanceIDs[3]));
        CHECK(std::find(removedInstanceIDs.begin(), removedInstanceIDs.end(), instanceIDs[0]) != removedInstanceIDs.end());
        CHECK(std::find(removedInstanceIDs.begin(), removedInstanceIDs.end(), instanceIDs[1]) != removedInstanceIDs.end());
        CHECK(std::find(removedInstanceIDs.begin(), removedInstanceIDs.end(), instanceIDs[2]) != removedInstanceIDs.end());
    }

    TEST_FIXTURE(RemapperFixture, GetAllLoadedObjectsForSerializedFileIndex_IgnoresNonExistentObjects_AndObjectsInWrongFile)
    {
        // No text asset class is registered yet; any registered class shows the rule.
        Object* first = Object::Produce(TypeOf<Object>(), TypeOf<ObjectProduceTestTypes::Derived>(), 0, kMemBaseObject, kObjectCreationDefault);
        Object* second = Object::Produce(TypeOf<Object>(), TypeOf<ObjectProduceTestTypes::Derived>(), 0, kMemBaseObject, kObjectCreationDefault);
        first->Reset();
        second->Reset();
        const int spareFirst = AllocateNextLowestInstanceID();
        const int spareSecond = AllocateNextLowestInstanceID();
        instanceUnderTest.SetupRemapping(spareFirst, SerializedObjectIdentifier(1, 1));
        instanceUnderTest.SetupRemapping(first->GetInstanceID(), SerializedObjectIdentifier(1, 2));
        instanceUnderTest.SetupRemapping(spareSecond, SerializedObjectIdentifier(1, 3));
        instanceUnderTest.SetupRemapping(second->GetInstanceID(), SerializedObjectIdentifier(2, 1));

        core::flat_set<int> objects(kMemTempAlloc);
        instanceUnderTest.GetAllLoadedObjectsForSerializedFileIndex(1, objects);
        const int firstInstanceID = first->GetInstanceID();
        DestroySingleObject(first);
        DestroySingleObject(second);

        CHECK_EQUAL(1, objects.size());
        CHECK_EQUAL(firstInstanceID, *objects.begin());
    }

    TEST_FIXTURE(RemapperFixture, PreallocateIDs_DoesReserveIDs_DoesNotCreateMapping)
    {
        int firstPreallocatedID = 0;
        int lastPreallocatedID = 0;
        instanceUnderTest.PreallocateIDs(10, 1, firstPreallocatedID, lastPreallocatedID);
        CHECK(lastPreallocatedID > firstPreallocatedID);
        CHECK(InstanceID_AsSInt32Ref(lastPreallocatedID) - InstanceID_AsSInt32Ref(firstPreallocatedID) >= 10);
        CHECK_EQUAL(0, instanceUnderTest.GetMappingCount());

        instanceUnderTest.ClearPreallocateIDs();
        const int nextID = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(2, 1));
        CHECK(nextID > lastPreallocatedID);
        CHECK_EQUAL(1, instanceUnderTest.GetMappingCount());
    }

    TEST_FIXTURE(RemapperFixture, GetSerializedObjectID_WithPreallocatedIDs_DoesReturnFullID)
    {
        int firstPreallocatedID = 0;
        int lastPreallocatedID = 0;
        instanceUnderTest.PreallocateIDs(10, 1, firstPreallocatedID, lastPreallocatedID);
        SerializedObjectIdentifier objectId(0, 0);
        CHECK(instanceUnderTest.InstanceIDToSerializedObjectIdentifier(firstPreallocatedID, objectId));
        CHECK_EQUAL(SerializedObjectIdentifier(1, 0), objectId);
        CHECK(instanceUnderTest.InstanceIDToSerializedObjectIdentifier(lastPreallocatedID, objectId));
        CHECK_EQUAL(SerializedObjectIdentifier(1, 10), objectId);
    }

    TEST_FIXTURE(RemapperFixture, GetOrGenerateInstanceID_WithPreallocatedIDs_ReturnsIDInPreallocatedRangeForSameFile)
    {
        int firstPreallocatedID = 0;
        int lastPreallocatedID = 0;
        instanceUnderTest.PreallocateIDs(10, 1, firstPreallocatedID, lastPreallocatedID);
        const int instanceID = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 1));
        CHECK(instanceID >= firstPreallocatedID && instanceID <= lastPreallocatedID);
    }

    TEST_FIXTURE(RemapperFixture, GetOrGenerateInstanceID_WithPreallocatedIDs_ReturnsIDBeyondPreallocatedRangeForDifferentFile)
    {
        int firstPreallocatedID = 0;
        int lastPreallocatedID = 0;
        instanceUnderTest.PreallocateIDs(10, 1, firstPreallocatedID, lastPreallocatedID);
        const int instanceID = instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(2, 1));
        CHECK(instanceID<firstPreallocatedID || instanceID> lastPreallocatedID);
    }

    TEST_FIXTURE(RemapperFixture, InstanceIDToSerializedObjectIdentifier_WithUnknownInstanceID_ReturnsInvalidValue)
    {
        SerializedObjectIdentifier objectId(0, 0);
        instanceUnderTest.InstanceIDToSerializedObjectIdentifier(InstanceID_Make(1), objectId);
        CHECK_EQUAL(-1, objectId.serializedFileIndex);
    }

    TEST_FIXTURE(RemapperFixture, IsPreallocatedID_ReturnsCorrectResults_AtRangeBoundaries)
    {
        int firstPreallocatedID = 0;
        int lastPreallocatedID = 0;
        instanceUnderTest.PreallocateIDs(10, 1, firstPreallocatedID, lastPreallocatedID);
        CHECK(instanceUnderTest.IsPreallocatedID(firstPreallocatedID));
        CHECK(instanceUnderTest.IsPreallocatedID(lastPreallocatedID));
        CHECK(!instanceUnderTest.IsPreallocatedID(InstanceID_Make(InstanceID_AsSInt32Ref(firstPreallocatedID) - 1)));
        CHECK(!instanceUnderTest.IsPreallocatedID(InstanceID_Make(InstanceID_AsSInt32Ref(lastPreallocatedID) + 1)));
    }

    TEST_FIXTURE(RemapperFixture, AfterPreallocatingMaxIntDiv2MinusOneIDs_SecondCallTo_GetOrGenerateInstanceID_Succeeds)
    {
        int firstPreallocatedID = 0;
        int lastPreallocatedID = 0;
        instanceUnderTest.PreallocateIDs(0x3FFFFFFD, 1, firstPreallocatedID, lastPreallocatedID);
        instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(1, 0));
        instanceUnderTest.GetOrGenerateInstanceID(SerializedObjectIdentifier(2, 0));
    }
}

// Kept in this compile unit, apart from the type-tree performance test that
// calls it, so a call keeps the value it is given alive in the caller.
void TypeTreePerformanceTestTouchValue(void*)
{
}
