#pragma once
// TypeTreeCache: one generated type tree per key (the transfer flags, the
// object's native type and, for an object that hosts a managed instance, the
// instance's class), shared with every caller that asks for it. Lookups
// take no lock; insertions serialise on the cache's mutex. It lives for the
// whole run: its tables are made at run-time start-up and emptied at
// clean-up. A cached tree is never changed; trees handed out share its data.

#include "Runtime/Scripting/ScriptingTypes.h"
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
    // tree in out, for a null object. An object whose managed reference says
    // its tree may not be cached gets a fresh tree and false.
    bool GetTypeTree(const Object* object, TransferInstructionFlags flags, TypeTree& out);

    // Keeps a tree generated elsewhere for a managed class: a reference to
    // its data when shareable, else to a shareable copy. False for a null
    // class and when the class and flags already have a tree (which stays).
    bool RegisterTypeTree(ScriptingClassPtr klass, TransferInstructionFlags flags, TypeTree& tree);

    // The 64-bit key of the object's tree under the flags.
    uint64_t GenerateKeyFromObject(TransferInstructionFlags flags, const Object& object);

    // The hash itself, unless it equals one of the table's reserved keys;
    // those become one fixed other value.
    uint64_t MakeStorableKey(uint64_t hash);

    // The key of a managed class from its assembly, namespace and name.
    uint64_t GetScriptingClassHashKey(const char* assemblyName, const char* classNamespace, const char* className);
    // The same from the class, hashed once per class and remembered; 0 for
    // a null class.
    uint64_t GetScriptingClassHashKey(ScriptingClassPtr klass);

    // Releases the cache's reference of every entry and empties both
    // tables; trees still held elsewhere stay valid. Not while another thread
    // may look trees up.
    void Reset();

    // Run-time start-up and clean-up (registered at order -999).
    void OnRuntimeInitialized();
    void OnRuntimeUninitialized();

    // Entries in the tree table and in the class-key memo.
    size_t GetCachedTreeCount();
    size_t GetCachedClassKeyCount();
}
