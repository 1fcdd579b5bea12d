#include "Runtime/Serialize/TypeTreeCache.h"

#include "External/CityHash/CityHash.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <string.h>

namespace TypeTreeCache
{
    const CachedTypeTreeData s_InvalidCacheItem = { true, kNoTransferInstructionFlags, nullptr };

    namespace
    {
        // The keys are hashes already.
        struct HashGenerator
        {
            size_t operator()(uint64_t key) const { return static_cast<size_t>(key); }
        };

        typedef GfxDoubleCache<uint64_t, CachedTypeTreeData, HashGenerator, std::equal_to<uint64_t> > TreeTable;
        // Managed class (bitwise complement of its pointer) to its class key.
        typedef GfxDoubleCache<uint64_t, uint64_t, GfxGenericHash<uint64_t>, std::equal_to<uint64_t> > ClassKeyTable;

        TreeTable s_Cache(kMemTypeTree);
        ClassKeyTable s_ManagedTypesNames(kMemTypeTree);

        void ReleaseEntry(const uint64_t&, CachedTypeTreeData& entry)
        {
            if (entry.data != nullptr)
                entry.data->Release();
            entry.data = nullptr;
        }

        void ResetRegistered()
        {
            Reset();
        }

        RegisterRuntimeInitializeAndCleanup s_TypeTreeCacheInitCleanup(
            [](void*) { OnRuntimeInitialized(); }, [](void*) { OnRuntimeUninitialized(); }, -999);
    }

    uint64_t MakeStorableKey(uint64_t hash)
    {
        typedef GfxDoubleCacheDefaultEmptyDeletedGenerator<uint64_t> Reserved;
        const uint64_t kRemappedReservedKey = 0x9E3779B97F4A7C15ull;
        if (hash == Reserved::GetEmptyKey() || hash == Reserved::GetDeletedKey())
            return kRemappedReservedKey;
        return hash;
    }

    uint64_t GenerateKeyFromObject(TransferInstructionFlags flags, const Object& object)
    {
        const uint32_t flagBits = static_cast<uint32_t>(flags);
        uint64_t hash = CityHash64(reinterpret_cast<const char*>(&flagBits), sizeof(flagBits));
        const int32_t persistentTypeID = object.GetType()->GetPersistentTypeID();
        hash = CityHash64WithSeed(reinterpret_cast<const char*>(&persistentTypeID), sizeof(persistentTypeID), hash);
        return MakeStorableKey(hash);
    }

    uint64_t GetScriptingClassHashKey(const char* assemblyName, const char* classNamespace, const char* className)
    {
        uint64_t hash = CityHash64(assemblyName, strlen(assemblyName));
        hash = CityHash64WithSeed(classNamespace, strlen(classNamespace), hash);
        return CityHash64WithSeed(className, strlen(className), hash);
    }

    bool GetTypeTree(const Object* object, TransferInstructionFlags flags, TypeTree& out)
    {
        if (object == nullptr)
        {
            out = TypeTree(kMemTypeTree, false);
            return false;
        }

        const uint64_t key = GenerateKeyFromObject(flags, *object);
        const CachedTypeTreeData cached = s_Cache.Find(key, s_InvalidCacheItem);
        if (!cached.invalid)
        {
            out = TypeTree(cached.data, kMemTypeTree);
            return true;
        }

        out = TypeTree(kMemTypeTree, true);
        const Ozmar::Type* type = object->GetType();
        Object* mutableObject = const_cast<Object*>(object);
        GenerateTypeTreeTransfer generator(out, flags, mutableObject, type->GetSize());
        mutableObject->VirtualRedirectTransfer(generator);

        // Two threads that missed the same key both generated; the first
        // insertion wins and the other keeps its own tree.
        TypeTreeShareableData* data = out.GetData();
        data->Retain();
        const CachedTypeTreeData entry = { false, flags, data };
        if (!s_Cache.Insert(key, entry))
            data->Release();
        return true;
    }

    void Reset()
    {
        s_Cache.Clear(&ReleaseEntry);
        s_ManagedTypesNames.Clear();
    }

    void OnRuntimeInitialized()
    {
        s_Cache.Init();
        s_ManagedTypesNames.Init();
        REGISTER_GLOBAL_CALLBACK(resetManagedTypeCaches, ResetRegistered);
    }

    void OnRuntimeUninitialized()
    {
        UNREGISTER_GLOBAL_CALLBACK(resetManagedTypeCaches, ResetRegistered);
        s_Cache.ForEachEntry(&ReleaseEntry);
        s_Cache.Destroy();
        s_ManagedTypesNames.Destroy();
    }

    size_t GetCachedTreeCount()
    {
        return s_Cache.GetCount();
    }
}
