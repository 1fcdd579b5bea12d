#include "Runtime/Serialize/SerializedFileManager.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"

namespace
{
    bool gSerializedFileManagerInitialized = false;
}

// The table itself lives with its reader, the type-tree-driven reader's
// type remapping.
void SerializedFileManager::Initialize()
{
    gSerializedFileManagerInitialized = true;
    const RTTI::RuntimeTypeArray& types = RTTI::GetRuntimeTypes();
    for (uint32_t i = 0; i < types.count; ++i)
    {
        const Ozmar::Type* type = types.Types[i];
        if (type == nullptr)
            continue;
        const int32_t persistentTypeID = type->GetPersistentTypeID();
        if (const LegacyPersistentTypeIDAttribute* legacy = type->FindAttribute<LegacyPersistentTypeIDAttribute>())
        {
            for (size_t j = 0; j < legacy->GetCount(); ++j)
                AddPersistentTypeIDRemap(legacy->GetIdentifier(j), persistentTypeID);
        }
        const RuntimeRemapFromPersistentTypeIDAttribute* remap = type->FindAttribute<RuntimeRemapFromPersistentTypeIDAttribute>();
        if (remap != nullptr && remap->HasValue())
            AddPersistentTypeIDRemap(remap->GetPersistentTypeID(), persistentTypeID);
    }
}

void SerializedFileManager::Cleanup()
{
    ClearPersistentTypeIDRemaps();
    gSerializedFileManagerInitialized = false;
}

bool SerializedFileManager::IsInitialized()
{
    return gSerializedFileManagerInitialized;
}
