#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"

#include "Generated/CoreScriptingClasses.h"
#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoInitialization.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceRecords.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferencesRegistry.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScopedDomainAllocationRoot.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueueBuilder.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

namespace
{
    // Only type-tree generation works from the class alone; every other
    // transfer would read or write through the object.
    template<class TransferFunction>
    bool NeedsObject()
    {
        return true;
    }

    template<>
    bool NeedsObject<GenerateTypeTreeTransfer>()
    {
        return false;
    }

    template<class TransferFunction>
    bool CanTransfer(ScriptingObjectPtr object, ScriptingClassPtr klass)
    {
        if (klass == nullptr)
        {
            DebugStringToFile("A script object cannot be transferred without its class.", __FILE__, __LINE__, -1, kError);
            return false;
        }
        if (object.IsNull() && NeedsObject<TransferFunction>())
        {
            DebugStringToFile(core::string("A null script object of class ") + scripting_class_get_name(klass) + " cannot be transferred.", __FILE__,
                __LINE__, -1, kError);
            return false;
        }
        return true;
    }
}

template<class TransferFunction>
void ExecuteSerializationCommands(SerializationCommandProvider& provider, TransferFunction& transfer, const GeneralMonoObject& instance)
{
    RuntimeSerializationCommandInfo info;
    info.instance = instance;
    info.commandProvider = &provider;
    info.transfer = &transfer;
    while (provider.current != provider.end)
    {
        const SerializationCommand& command = *provider.current;
        ++provider.current;
        provider.remaining = int32_t(provider.end - provider.current);
        if (command.execute != nullptr)
        {
            command.execute(command.arguments, info);
            continue;
        }
        // Tables fill in their executors as the forms are written; a command
        // without one transfers nothing, and neither do the commands of the
        // nested class it would have run over its own instance: run over
        // this one they would address the outer object at the nested
        // class's offsets.
        const int32_t nested = command.arguments.commandCount;
        if (nested > 0)
        {
            provider.current += nested < provider.remaining ? nested : provider.remaining;
            provider.remaining = int32_t(provider.end - provider.current);
        }
    }
}

template<class TransferFunction>
void ExecuteSerializationCommands(const dynamic_array<SerializationCommand>& commands, TransferFunction& transfer, const GeneralMonoObject& instance)
{
    SerializationCommandProvider provider;
    provider.begin = commands.data();
    provider.current = commands.data();
    provider.end = commands.data() + commands.size();
    provider.remaining = int32_t(commands.size());
    provider.total = int32_t(commands.size());
    ExecuteSerializationCommands(provider, transfer, instance);
}

template<class TransferFunction>
void ExecuteClassSerializationCommands(TransferFunction& transfer, const GeneralMonoObject& instance, SerializationCache::Data*& cacheData)
{
    if (instance.klass == nullptr)
        return;
    ScopedDomainAllocationRoot domainRoot;
    const TransferRequestSignature signature = TransferRequestSignature::For<TransferFunction>(transfer.GetFlags());
    if (cacheData == nullptr)
        cacheData = SerializationCache::FetchData(instance.klass);
    const dynamic_array<SerializationCommand>* commands = SerializationCache::FetchCommands(cacheData, signature);

    // A signature whose builder came after the class's record: a queue for
    // this call only.
    SerializationCommandQueueBuilder localQueue(false);
    if (commands == nullptr)
    {
        BuildSerializationCommandQueueArgs args;
        args.klass = instance.klass;
        args.coreClasses = &GetCoreScriptingClasses();
        args.depth = 0;
        args.signature = signature;
        args.traits = GetScriptingTraitsForTransferType(signature.transferType);
        if (args.traits != nullptr)
            BuildSerializationCommandQueueFor(args, localQueue, nullptr, false, nullptr);
        commands = &localQueue.commands;
    }
    ExecuteSerializationCommands(*commands, transfer, instance);
}

template<class TransferFunction>
void TransferScriptingObject(TransferFunction& transfer, ScriptingObjectPtr object, ScriptingClassPtr klass, SerializationCache::Data*& cacheData)
{
    if (!CanTransfer<TransferFunction>(object, klass))
        return;
    ScopedDomainAllocationRoot domainRoot;

    ManagedReferencesRegistry registry;
    transfer.SetReferencesRegistry(&registry);
    GeneralMonoObject instance;
    instance.isManagedObject = true;
    instance.object = object;
    instance.klass = klass;
    instance.dataOffset = -1;
    ExecuteClassSerializationCommands(transfer, instance, cacheData);
    // The objects the fields referred to follow the fields; readers fill
    // the fields only then.
    if (registry.GetObjectCount() > 0)
        TransferManagedReferencesRegistry(transfer, registry);
    transfer.SetReferencesRegistry(nullptr);
    registry.Clear();
}

template<class TransferFunction>
void TransferScriptingObject(TransferFunction& transfer, ScriptingObjectPtr object, ScriptingClassPtr klass, MonoScriptCache* scriptCache)
{
    if (scriptCache == nullptr)
    {
        SerializationCache::Data* localSlot = nullptr;
        TransferScriptingObject(transfer, object, klass, localSlot);
        return;
    }
    SerializationCache::Data* slot = static_cast<SerializationCache::Data*>(scriptCache->GetSerializationData());
    const bool wasEmpty = slot == nullptr;
    TransferScriptingObject(transfer, object, klass, slot);
    // Every thread finds the same record for a class: only the first fills the slot.
    if (wasEmpty && slot != nullptr)
        scriptCache->SetSerializationData(slot);
}

#define INSTANTIATE_TRANSFER_SCRIPTING_OBJECT(TransferFunction)                                                                                         \
    template void TransferScriptingObject<TransferFunction>(TransferFunction&, ScriptingObjectPtr, ScriptingClassPtr, SerializationCache::Data*&);       \
    template void TransferScriptingObject<TransferFunction>(TransferFunction&, ScriptingObjectPtr, ScriptingClassPtr, MonoScriptCache*);                 \
    template void ExecuteClassSerializationCommands<TransferFunction>(TransferFunction&, const GeneralMonoObject&, SerializationCache::Data*&);          \
    template void ExecuteSerializationCommands<TransferFunction>(SerializationCommandProvider&, TransferFunction&, const GeneralMonoObject&);            \
    template void ExecuteSerializationCommands<TransferFunction>(const dynamic_array<SerializationCommand>&, TransferFunction&, const GeneralMonoObject&);

INSTANTIATE_TRANSFER_SCRIPTING_OBJECT(StreamedBinaryRead)
INSTANTIATE_TRANSFER_SCRIPTING_OBJECT(StreamedBinaryWrite)
INSTANTIATE_TRANSFER_SCRIPTING_OBJECT(SafeBinaryRead)
INSTANTIATE_TRANSFER_SCRIPTING_OBJECT(GenerateTypeTreeTransfer)
INSTANTIATE_TRANSFER_SCRIPTING_OBJECT(RemapPPtrTransfer)
INSTANTIATE_TRANSFER_SCRIPTING_OBJECT(JSONRead)
INSTANTIATE_TRANSFER_SCRIPTING_OBJECT(JSONWrite)
