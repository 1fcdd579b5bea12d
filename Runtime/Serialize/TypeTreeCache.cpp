#include "Runtime/Serialize/TypeTreeCache.h"

#include "External/CityHash/CityHash.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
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

    namespace
    {
        uint64_t HashOfFlags(TransferInstructionFlags flags)
        {
            const uint32_t flagBits = static_cast<uint32_t>(flags);
            return CityHash64(reinterpret_cast<const char*>(&flagBits), sizeof(flagBits));
        }

        uint64_t ChainClassKey(ScriptingClassPtr klass, uint64_t seed)
        {
            const uint64_t classKey = GetScriptingClassHashKey(klass);
            return CityHash64WithSeed(reinterpret_cast<const char*>(&classKey), sizeof(classKey), seed);
        }

        // The managed reference of an object whose type hosts one.
        SerializableManagedRef* HostedReference(const Object& object)
        {
            return TypeHostsManagedObject(*object.GetType()) ? IManagedObjectHost::GetManagedReference(&object) : nullptr;
        }

        // The memo's key: the complement of the class pointer, which never
        // meets the table's reserved keys for a real class.
        uint64_t MemoKey(ScriptingClassPtr klass)
        {
            return ~static_cast<uint64_t>(reinterpret_cast<uintptr_t>(klass));
        }
    }

    uint64_t GenerateKeyFromObject(TransferInstructionFlags flags, const Object& object)
    {
        uint64_t hash = HashOfFlags(flags);
        const int32_t persistentTypeID = object.GetType()->GetPersistentTypeID();
        hash = CityHash64WithSeed(reinterpret_cast<const char*>(&persistentTypeID), sizeof(persistentTypeID), hash);
        Object* host = const_cast<Object*>(&object);
        SerializableManagedRef* reference = HostedReference(object);
        if (reference != nullptr && reference->IsNotNull(host))
            hash = ChainClassKey(reference->GetClass(), hash);
        return MakeStorableKey(hash);
    }

    uint64_t GetScriptingClassHashKey(const char* assemblyName, const char* classNamespace, const char* className)
    {
        uint64_t hash = CityHash64(assemblyName, strlen(assemblyName));
        hash = CityHash64WithSeed(classNamespace, strlen(classNamespace), hash);
        return CityHash64WithSeed(className, strlen(className), hash);
    }

    uint64_t GetScriptingClassHashKey(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return 0;
        const uint64_t memoKey = MemoKey(klass);
        const uint64_t remembered = s_ManagedTypesNames.Find(memoKey, 0);
        if (remembered != 0)
            return remembered;
        const char* const assemblyName = scripting_class_get_assemblyname(klass);
        const char* const classNamespace = scripting_class_get_namespace(klass);
        const char* const className = scripting_class_get_name(klass);
        const uint64_t key = GetScriptingClassHashKey(assemblyName != nullptr ? assemblyName : "", classNamespace != nullptr ? classNamespace : "",
            className != nullptr ? className : "");
        // A key of 0 reads as absent: it is simply hashed again next time.
        if (key != 0)
            s_ManagedTypesNames.Set(memoKey, key);
        return key;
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
        // A host without a managed reference is generated from its native
        // part alone.
        bool cachable = true;
        if (SerializableManagedRef* reference = HostedReference(*object))
        {
            ScriptingObjectPtr instance = reference->GetInstance(mutableObject);
            const int instanceSize = instance.IsNull() ? 0 : scripting_class_instance_size(scripting_object_get_class(instance));
            generator.SetScriptingObject(reinterpret_cast<ScriptingObject*>(instance.GetBackendPointer()), instanceSize);
            cachable = reference->GeneratedTypeTreeIsCachable(mutableObject);
        }
        mutableObject->VirtualRedirectTransfer(generator);
        if (!cachable)
            return false;

        // Two threads that missed the same key both generated; the first
        // insertion wins and the other keeps its own tree.
        TypeTreeShareableData* data = out.GetData();
        data->Retain();
        const CachedTypeTreeData entry = { false, flags, data };
        if (!s_Cache.Insert(key, entry))
            data->Release();
        return true;
    }

    bool RegisterTypeTree(ScriptingClassPtr klass, TransferInstructionFlags flags, TypeTree& tree)
    {
        if (klass == nullptr)
            return false;
        const uint64_t key = MakeStorableKey(ChainClassKey(klass, HashOfFlags(flags)));
        if (!s_Cache.Find(key, s_InvalidCacheItem).invalid)
            return false;

        TypeTreeShareableData* data;
        if (tree.UsesPrivateData())
        {
            data = TypeTreeShareableData::Create(kMemTypeTree);
            *data = *tree.GetData();
        }
        else
        {
            data = tree.GetData();
            data->Retain();
        }
        const CachedTypeTreeData entry = { false, flags, data };
        if (s_Cache.Insert(key, entry))
            return true;
        data->Release();
        return false;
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
        s_ManagedTypesNames.Clear();
        s_ManagedTypesNames.Destroy();
    }

    size_t GetCachedTreeCount()
    {
        return s_Cache.GetCount();
    }

    size_t GetCachedClassKeyCount()
    {
        return s_ManagedTypesNames.GetCount();
    }
}
