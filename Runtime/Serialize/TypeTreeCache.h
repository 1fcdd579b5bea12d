#pragma once
// TypeTreeCache: one generated type tree per key (the transfer flags and the
// object's native type), shared with every caller that asks for it. Lookups
// take no lock; insertions serialise on the cache's mutex. It lives for the
// whole run: its tables are made at run-time start-up and emptied at
// clean-up. A cached tree is never changed; trees handed out share its data.

#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TypeTree.h"

#include <stddef.h>
#include <stdint.h>

class Object;

namespace TypeTreeCache
{
    struct CachedTypeTreeData
    {
        bool invalid;
        TransferInstructionFlags flags;
        // One reference is the cache's.
        TypeTreeShareableData* data;

        bool IsSet() const { return !invalid; }
    };

    // What a lookup of an absent key yields.
    extern const CachedTypeTreeData s_InvalidCacheItem;

    // The tree of the object's serialized layout under the flags: shared
    // from the cache, or generated, cached and shared. False, with an empty
    // tree in out, for a null object.
    bool GetTypeTree(const Object* object, TransferInstructionFlags flags, TypeTree& out);

    // The 64-bit key of the object's tree under the flags.
    uint64_t GenerateKeyFromObject(TransferInstructionFlags flags, const Object& object);

    // The hash itself, unless it equals one of the table's reserved keys;
    // those become one fixed other value.
    uint64_t MakeStorableKey(uint64_t hash);

    // The key of a managed class from its assembly, namespace and name.
    uint64_t GetScriptingClassHashKey(const char* assemblyName, const char* classNamespace, const char* className);

    // Releases the cache's reference of every entry and empties both
    // tables; trees still held elsewhere stay valid. Not while another thread
    // may look trees up.
    void Reset();

    // Run-time start-up and clean-up (registered at order -999).
    void OnRuntimeInitialized();
    void OnRuntimeUninitialized();

    // Entries in the tree table.
    size_t GetCachedTreeCount();
}
