#pragma once
// The command queues of managed classes, built once per class and transfer
// request signature and kept until the runtime is cleaned up (or the cache
// reset). Lookups take no lock; a new record is built without a lock and
// published under the map's mutex, the loser of a race deleting its own.
// Published records are never changed.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferRequestSignature.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

class AllowNameConversions;
struct TransferFunctionScriptingTraits;

namespace SerializationCache
{
    const int kMaxSignatures = 10;

    struct Entry
    {
        TransferRequestSignature signature;
        dynamic_array<SerializationCommand> commands;
    };

    struct Data
    {
        Data();

        AllowNameConversions* allowNameConversions;
        int32_t count; // entries in use
        Entry entries[kMaxSignatures];
    };

    typedef void (*BuilderFunction)(ScriptingClassPtr klass, Data& data, bool& depthWarned);

    // Null for a null class; otherwise the class's record, built on first use.
    Data* FetchData(ScriptingClassPtr klass);
    // Null for a null or empty record and for a signature it lacks.
    const dynamic_array<SerializationCommand>* FetchCommands(const Data* data, TransferRequestSignature signature);

    // Builds one signature's queue into the record's next entry. A record
    // with all ten entries in use logs an error and is left as it is.
    void WriteQueueForTransferSignatureIntoCache(TransferRequestSignature signature, ScriptingClassPtr klass, Data& data, bool& depthWarned);
    void WriteQueueForTransferSignatureIntoCache(const TransferFunctionScriptingTraits* traits, TransferRequestSignature signature,
        ScriptingClassPtr klass, Data& data, bool& depthWarned);

    // A set ordered by address; duplicates are ignored. Module start-up and
    // clean-up only, no lock.
    void RegisterBuilder(BuilderFunction builder);
    void UnregisterBuilder(BuilderFunction builder);

    // Deletes every record and empties the map (back to 32 buckets).
    void Reset();

    void OnRuntimeInitialized(void* userData);
    void OnRuntimeUninitialized(void* userData);

    // Test support: whether the map has a table, and its size.
    bool HasTable();
    size_t GetBucketCount();
    size_t GetRecordCount();
}
