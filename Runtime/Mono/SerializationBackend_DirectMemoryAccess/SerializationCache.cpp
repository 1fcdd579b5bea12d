#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"

#include "External/CityHash/CityHash.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueueBuilder.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <algorithm>

namespace SerializationCache
{
    namespace
    {
        struct CommandsHashMapHasher
        {
            size_t operator()(uint64_t key) const { return size_t(CityHash64(reinterpret_cast<const char*>(&key), sizeof(key))); }
        };

        typedef GfxDoubleCache<uint64_t, Data*, CommandsHashMapHasher, std::equal_to<uint64_t> > CommandsMap;

        CommandsMap s_Cache(kMemSerializationCache);

        // Address-ordered set of builders; created on first use.
        dynamic_array<BuilderFunction>& Builders()
        {
            static dynamic_array<BuilderFunction> s_RuntimeRegisteredCacheBuilderFns(kMemSerialization);
            return s_RuntimeRegisteredCacheBuilderFns;
        }

        // The key of a class is the complement of its handle.
        uint64_t KeyOf(ScriptingClassPtr klass)
        {
            return ~uint64_t(reinterpret_cast<uintptr_t>(klass));
        }

        void DeleteCachedSerializationData(Data*& data)
        {
            OZMAR_DELETE(data, kMemMono);
        }

        Data* BuildSerializationCacheFor(ScriptingClassPtr klass)
        {
            Data* data = OZMAR_NEW(Data, kMemMono)();
            // One mark for all of the class's builds: the depth warning comes once per class.
            bool depthWarned = false;
            const TransferRequestSignature builtIn[] = {
                { kStreamedBinaryRead, false },
                { kStreamedBinaryWrite, false },
                { kGenerateTypeTreeTransfer, false },
                TransferRequestSignature::For<RemapPPtrTransfer>(kNoTransferInstructionFlags),
                TransferRequestSignature::For<RemapPPtrTransfer>(TransferInstructionFlags(1)),
                { kSafeBinaryRead, false },
            };
            for (const TransferRequestSignature& signature : builtIn)
                WriteQueueForTransferSignatureIntoCache(signature, klass, *data, depthWarned);
            // A copy: a builder may not change the set while it runs.
            const dynamic_array<BuilderFunction> builders(Builders());
            for (BuilderFunction builder : builders)
                builder(klass, *data, depthWarned);
            return data;
        }

        void ResetRegistered()
        {
            Reset();
        }

        RegisterRuntimeInitializeAndCleanup s_DelegateCache_RegisterDomainReload(&OnRuntimeInitialized, &OnRuntimeUninitialized, -999);
    }

    Data::Data()
        : allowNameConversions(nullptr)
        , count(0)
    {
        for (Entry& entry : entries)
            entry.signature = TransferRequestSignature { kTransferTypeNone, false };
    }

    Data* FetchData(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return nullptr;
        const uint64_t key = KeyOf(klass);
        for (;;)
        {
            if (Data* published = s_Cache.Find(key, nullptr))
                return published;
            Data* built = BuildSerializationCacheFor(klass);
            if (s_Cache.Insert(key, built))
                return built;
            // Another thread published the class meanwhile; take its record.
            DeleteCachedSerializationData(built);
        }
    }

    const dynamic_array<SerializationCommand>* FetchCommands(const Data* data, TransferRequestSignature signature)
    {
        if (data == nullptr)
            return nullptr;
        for (int32_t i = 0; i < data->count && i < kMaxSignatures; ++i)
        {
            if (data->entries[i].signature == signature)
                return &data->entries[i].commands;
        }
        return nullptr;
    }

    void WriteQueueForTransferSignatureIntoCache(TransferRequestSignature signature, ScriptingClassPtr klass, Data& data, bool& depthWarned)
    {
        WriteQueueForTransferSignatureIntoCache(GetScriptingTraitsForTransferType(signature.transferType), signature, klass, data, depthWarned);
    }

    void WriteQueueForTransferSignatureIntoCache(const TransferFunctionScriptingTraits* traits, TransferRequestSignature signature,
        ScriptingClassPtr klass, Data& data, bool& depthWarned)
    {
        if (data.count >= kMaxSignatures)
        {
            DebugStringToFile(Format("The serialization cache of class '%s' holds %d transfer signatures already; the signature {%d, %d} "
                                     "is built for each transfer instead.",
                                  klass != nullptr ? scripting_class_get_name(klass) : "", int(kMaxSignatures), int(signature.transferType),
                                  int(signature.referencesOnly)),
                __FILE__, __LINE__, -1, kError);
            return;
        }
        SerializationCommandQueueBuilder builder(depthWarned);
        if (traits != nullptr && klass != nullptr)
        {
            BuildSerializationCommandQueueArgs args;
            args.klass = klass;
            args.coreClasses = &GetCoreScriptingClasses();
            args.depth = 0;
            args.signature = signature;
            args.traits = traits;
            BuildSerializationCommandQueueFor(args, builder, data.allowNameConversions, false, nullptr);
        }
        Entry& entry = data.entries[data.count++];
        entry.commands.assign(builder.commands.begin(), builder.commands.end());
        entry.signature = signature;
        depthWarned = depthWarned || builder.depthWarned;
    }

    void RegisterBuilder(BuilderFunction builder)
    {
        dynamic_array<BuilderFunction>& builders = Builders();
        BuilderFunction* position = std::lower_bound(builders.begin(), builders.end(), builder, std::less<BuilderFunction>());
        if (position != builders.end() && *position == builder)
            return;
        builders.insert(position, 1, builder);
    }

    void UnregisterBuilder(BuilderFunction builder)
    {
        dynamic_array<BuilderFunction>& builders = Builders();
        BuilderFunction* position = std::find(builders.begin(), builders.end(), builder);
        if (position != builders.end())
            builders.erase(position);
        // The set lives as long as the process; an empty one holds no memory.
        if (builders.empty())
            builders.clear_dealloc();
    }

    void Reset()
    {
        s_Cache.Clear([](const uint64_t&, Data*& data) { DeleteCachedSerializationData(data); });
    }

    void OnRuntimeInitialized(void*)
    {
        s_Cache.Init();
        REGISTER_GLOBAL_CALLBACK(resetManagedTypeCaches, ResetRegistered);
    }

    void OnRuntimeUninitialized(void*)
    {
        UNREGISTER_GLOBAL_CALLBACK(resetManagedTypeCaches, ResetRegistered);
        s_Cache.ForEachEntry([](const uint64_t&, Data*& data) { DeleteCachedSerializationData(data); });
        s_Cache.Destroy();
    }

    bool HasTable() { return s_Cache.IsInitialized(); }
    size_t GetBucketCount() { return s_Cache.GetBucketCount(); }
    size_t GetRecordCount() { return s_Cache.GetCount(); }
}
