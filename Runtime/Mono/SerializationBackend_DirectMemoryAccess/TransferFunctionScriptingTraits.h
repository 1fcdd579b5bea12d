#pragma once
// Per transfer function, which executor a command gets for a field of a
// given managed class (single value, elements of an array or list, or a
// fixed-size buffer) and which executors handle callbacks, collections,
// nested objects, managed references and engine-object references. The
// records live in a cache indexed by transfer type that is filled on the
// main thread when the domain is loaded and only read afterwards.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferRequestSignature.h"
#include "Runtime/Utilities/dynamic_array.h"

struct TransferFunctionScriptingTraits
{
    struct CommandGroup
    {
        ScriptingClassPtr klass = nullptr;
        SerializationCommandExecutor fieldExecutor = nullptr;
        SerializationCommandExecutor arrayExecutor = nullptr;
        SerializationCommandExecutor fixedBufferExecutor = nullptr;
        TransferMetaFlags metaFlags = kNoTransferFlags;
        bool holdsObjectReferences = false;
    };

    TransferFunctionScriptingTraits();

    dynamic_array<CommandGroup> commandGroups; // searched from the first
    SerializationCommandExecutor invokeMethod = nullptr;
    SerializationCommandExecutor linearCollection = nullptr;
    CommandGroup managedObject;
    CommandGroup managedObjectRef;
    CommandGroup engineObject;
};

// Stores the record in the type's slot, growing the cache as needed; a
// record already there is replaced, not freed. Main thread.
void AddTransferFunctionScriptingTraitsToCache(TransferType type, TransferFunctionScriptingTraits* traits);
// Null for a type without a record, beyond the cache or before the cache exists.
TransferFunctionScriptingTraits* GetScriptingTraitsForTransferType(TransferType type);
// Frees every record and empties the cache (the cache itself stays).
void ClearTransferFunctionScriptingTraitsCache();
// The number of slots, null ones included; 0 when there is no cache.
size_t GetTransferFunctionScriptingTraitsCacheSize();
bool IsTransferFunctionScriptingTraitsCacheCreated();

// A new empty record under the traits' label, for the cache to own.
TransferFunctionScriptingTraits* CreateTransferFunctionScriptingTraits();

// Refills the record's groups and executors from the table of the transfer
// function; running it again leaves one copy of the table.
template<class TransferFunction>
void InitializeTransferFunctionScriptingTraitsFor(TransferFunctionScriptingTraits& traits);
// A new record for the transfer function, filled and added under its type.
template<class TransferFunction>
void CreateAndAddScriptingTraitsToCacheFor();
// The records of the built-in transfer functions, at each domain load.
void AddCommonTransferFunctionsToScriptingTraitsCache();

// The runtime initialise and clean-up pair (order 0).
void CreateTransferFunctionScriptingTraitsCacheInternal(void* userData);
void ClearTransferFunctionScriptingTraitsCacheInternal(void* userData);
