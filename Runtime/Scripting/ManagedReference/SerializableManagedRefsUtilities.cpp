#include "Runtime/Scripting/ManagedReference/SerializableManagedRefsUtilities.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"

profiling::Marker gBackupScriptedObjectsMarker(profiling::kLoading, "BackupScriptedObjects", 0);
profiling::Marker gRestoreManagedReferencesMarker(profiling::kLoading, "RestoreManagedReferences", 0);
profiling::Marker gAwakeScriptedObjectsMarker(profiling::kLoading, "AwakeScriptedObjects", 0);

namespace
{
    IManagedObjectHost* HostOf(const Object& object)
    {
        if (!TypeHostsManagedObject(*object.GetType()))
            return nullptr;
        const ManagedObjectHostAttribute* attribute = object.GetType()->FindAttribute<ManagedObjectHostAttribute>();
        if (attribute == nullptr || attribute->GetHostFunction() == nullptr)
            return nullptr;
        return attribute->GetHostFunction()(&object);
    }
}

void SerializableManagedRefsUtilities::BackupAndDeflateAll(DomainReloadingData& data)
{
    PROFILER_AUTO(gBackupScriptedObjectsMarker);
    data.savedObjects.resize_uninitialized(0);
    data.savedObjects.reserve(Object::GetRegisteredObjectCount());

    dynamic_array<int> instanceIDs(kMemTempAlloc);
    Object::GetAllInstanceIDs(instanceIDs);
    for (int instanceID : instanceIDs)
    {
        Object* object = Object::LookUpInstanceID(instanceID);
        IManagedObjectHost* host = object != nullptr ? HostOf(*object) : nullptr;
        if (host == nullptr)
            continue;
        host->BackupAndDeflateManagedReferences(data.reloading);
        DomainReloadingData::SavedObject saved = { instanceID, host };
        data.savedObjects.push_back(saved);
    }
}
