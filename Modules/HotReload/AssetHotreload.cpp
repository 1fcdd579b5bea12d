#include "Modules/HotReload/AssetHotreload.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/BaseClasses/TypeContainer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace AssetHotreloadSteps
{
    void RebuildMissingTransformHierarchies()
    {
        dynamic_array<int> ids(kMemTempAlloc);
        Object::FindInstanceIDsOfType(TypeOf<Transform>(), ids, false);
        for (int id : ids)
        {
            Object* const object = Object::LookUpInstanceID(id);
            if (object == nullptr || !object->Is<Transform>())
                continue;
            Transform* const transform = static_cast<Transform*>(object);
            if (transform->GetTransformAccessNoSync().hierarchy == nullptr)
                transform->RebuildTransformHierarchy();
        }
    }

    void ReawakeObjectsOfTypes(const Ozmar::Type* const* types, size_t count)
    {
        // The query's list ends at the first null.
        const Ozmar::Type* list[kMaxTypes] = {};
        size_t listed = 0;
        for (size_t i = 0; i < count && listed < kMaxTypes; ++i)
        {
            if (types[i] != nullptr)
                list[listed++] = types[i];
        }
        if (listed == 0)
            return;
        dynamic_array<int> ids(kMemTempAlloc);
        Object::FindInstanceIDsOfTypes(ids, list[0], list[1], list[2], list[3], list[4], list[5], static_cast<const Ozmar::Type*>(nullptr));
        for (int id : ids)
        {
            // An earlier awake may have destroyed it.
            if (Object* const object = Object::LookUpInstanceID(id))
                object->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
    }

    size_t GetReawakenedTypes(const Ozmar::Type* (&types)[kMaxTypes])
    {
        // By name: the kinds live in other modules, and each joins the
        // query once its subsystem registers it.
        static const char* const kNames[kMaxTypes] = { "Renderer", "Material", "LightmapSettings", "GUITexture", "ParticleSystem", "Font" };
        size_t count = 0;
        for (const char* name : kNames)
        {
            if (const Ozmar::Type* type = Ozmar::Type::FindTypeByName(name))
                types[count++] = type;
        }
        for (size_t i = count; i < kMaxTypes; ++i)
            types[i] = nullptr;
        return count;
    }
}

void AssetHotreload()
{
    if (ResourceManager* resources = GetResourceManagerPtr())
        resources->MarkAssetsChanged();
    AssetHotreloadSteps::RebuildMissingTransformHierarchies();
    const Ozmar::Type* types[AssetHotreloadSteps::kMaxTypes];
    const size_t count = AssetHotreloadSteps::GetReawakenedTypes(types);
    AssetHotreloadSteps::ReawakeObjectsOfTypes(types, count);
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
}
