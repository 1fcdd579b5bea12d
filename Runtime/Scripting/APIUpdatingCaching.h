#pragma once
// APIUpdating::Caching: the state for redirecting references to managed
// types that were renamed, moved or made obsolete: a cache from fully
// qualified type names to classes, a cache from a class to the class that
// replaces it, the two attribute classes that mark such types and the two
// managed methods that report redirection data. The player creates it at
// run-time start-up and destroys it at clean-up; nothing in the player
// fills or reads it. Lookups take no lock; changes serialise on each
// cache's mutex.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stddef.h>
#include <stdint.h>

namespace APIUpdating
{
    namespace Caching
    {
        // A fully qualified type name: assembly, namespace and class name,
        // in kMemAPIUpdating.
        struct FQNKey
        {
            FQNKey();
            FQNKey(const char* assemblyName, const char* namespaceName, const char* className);

            core::string assemblyName;
            core::string namespaceName;
            core::string className;
        };

        struct FQNKeyHash
        {
            size_t operator()(const FQNKey& key) const;
        };

        struct FQNKeyEqual
        {
            bool operator()(const FQNKey& a, const FQNKey& b) const;
        };

        // The table's free and deleted keys: every part one byte 0xFE or
        // 0xFF, which no managed name (UTF-8) contains.
        struct FQNKeyGenerator
        {
            static FQNKey GetEmptyKey();
            static FQNKey GetDeletedKey();
        };

        // A class as the type map's key, and the map's answer for a class
        // that has no replacement.
        struct TypeKey
        {
            static const uintptr_t empty = 0xFEFEFEFEFEFEFEFEull;
            static const uintptr_t deleted = 0xFFFFFFFFFFFFFFFFull;
            static const uintptr_t notFound = 0xFAFAFAFAFAFAFAFAull;

            static ScriptingClassPtr NotFoundClass() { return reinterpret_cast<ScriptingClassPtr>(notFound); }

            ScriptingClassPtr klass;
        };

        struct TypeKeyEqual
        {
            bool operator()(const TypeKey& a, const TypeKey& b) const { return a.klass == b.klass; }
        };

        struct TypeKeyGenerator
        {
            static TypeKey GetEmptyKey() { return TypeKey{ reinterpret_cast<ScriptingClassPtr>(TypeKey::empty) }; }
            static TypeKey GetDeletedKey() { return TypeKey{ reinterpret_cast<ScriptingClassPtr>(TypeKey::deleted) }; }
        };

        typedef GfxDoubleCache<FQNKey, ScriptingClassPtr, FQNKeyHash, FQNKeyEqual, GfxDoubleCacheConcurrencyPolicy::LocklessGet,
            FQNKeyGenerator>
            FQNCache;
        typedef GfxDoubleCache<TypeKey, ScriptingClassPtr, GfxGenericHash<TypeKey>, TypeKeyEqual, GfxDoubleCacheConcurrencyPolicy::LocklessGet,
            TypeKeyGenerator>
            TypeMap;

        extern FQNCache s_FqnCache;
        extern TypeMap s_TypeMap;
        extern bool s_FQNCacheReady;
        extern ScriptingClassPtr s_ObsoleteAttribute;
        extern ScriptingClassPtr s_MovedFromAttribute;
        extern ScriptingMethodPtr s_GetMovedFromAttributeDataForTypeFunc;
        extern ScriptingMethodPtr s_GetObsoleteTypeRedirectionFunc;

        // The run-time start-up and clean-up pair (registered at order
        // -1001): creates both caches empty and registers Reset with the
        // managed-type cache resets; clean-up undoes both and frees the
        // caches.
        void OnRuntimeInitialized(void* userData);
        void OnRuntimeUninitialized(void* userData);

        // Forgets every handle and entry; both caches stay allocated with
        // 32 empty buckets. The replaced tables are freed at the end of the
        // frame, so a lookup still inside one stays safe.
        void Reset();
    }
}
