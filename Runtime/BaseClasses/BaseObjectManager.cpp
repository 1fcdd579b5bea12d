#include "Runtime/BaseClasses/BaseObjectManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/TestObjectQueries.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

MemLabelId gBaseObjectManagerContainer;

OZMAR_CLASS_TRAITS(Object, "", "Object", 0, kTypeFlagAbstract)

namespace
{
    // The root is made over one byte of its own, so that its label can carry it.
    void* gBaseObjectManagerRootBlock = nullptr;

    bool HasNoBatchDeleteObjects()
    {
        return false;
    }

    unsigned int RegisteredObjectCount()
    {
        return unsigned(Object::GetRegisteredObjectCount());
    }

    void AllInstanceIDs(dynamic_array<int, 0>& instanceIDs)
    {
        Object::GetAllInstanceIDs(instanceIDs);
    }

    bool DescribeObject(int instanceID, core::string& className, core::string& name)
    {
        const Object* object = Object::LookUpInstanceID(instanceID);
        if (object == nullptr)
            return false;
        const Ozmar::Type* type = object->GetRuntimeType();
        className = type != nullptr ? type->GetName() : object->GetType()->GetName();
        const char* objectName = object->GetName();
        name = objectName != nullptr && objectName[0] != 0 ? objectName : "<no name>";
        return true;
    }

    const Testing::TestObjectQueries kObjectQueries = { &HasNoBatchDeleteObjects, &RegisteredObjectCount, &AllInstanceIDs, &DescribeObject };

    void StaticInitializeAtRuntime(void*)
    {
        BaseObjectManager::StaticInitialize();
    }

    void StaticDestroyAtRuntime(void*)
    {
        BaseObjectManager::StaticDestroy();
    }

    RegisterRuntimeInitializeAndCleanup s_BaseObjectManagerCallbacks(&StaticInitializeAtRuntime, &StaticDestroyAtRuntime, 0);
}

void BaseObjectManager::StaticInitialize()
{
    if (Object::IsRegistryInitialized())
        return;
    gBaseObjectManagerRootBlock = malloc_internal(1, 1, kMemBaseObject, kAllocateOptionNone, __FILE__, __LINE__);
    gBaseObjectManagerContainer = MemLabelId(kMemBaseObjectId,
        assign_allocation_root(gBaseObjectManagerRootBlock, 1, kMemBaseObject, "Managers", "BaseObjectManager"));
    TypeManager::InitializeGlobalInstance();
    Object::StaticInitialize();
    RegisterOzmarClass<Object>("Core");
    Testing::SetTestObjectQueries(&kObjectQueries);
}

void BaseObjectManager::StaticDestroy()
{
    if (!Object::IsRegistryInitialized())
        return;
    Testing::SetTestObjectQueries(nullptr);
    Object::StaticDestroy();
    TypeManager::CleanupGlobalInstance();
    free_alloc_internal(gBaseObjectManagerRootBlock, gBaseObjectManagerContainer);
    gBaseObjectManagerRootBlock = nullptr;
    gBaseObjectManagerContainer = MemLabelId();
}
