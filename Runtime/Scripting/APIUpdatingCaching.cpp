#include "Runtime/Scripting/APIUpdatingCaching.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace APIUpdating
{
    namespace Caching
    {
        FQNCache s_FqnCache(kMemAPIUpdating);
        TypeMap s_TypeMap(kMemAPIUpdating);
        bool s_FQNCacheReady = false;
        ScriptingClassPtr s_ObsoleteAttribute = nullptr;
        ScriptingClassPtr s_MovedFromAttribute = nullptr;
        ScriptingMethodPtr s_GetMovedFromAttributeDataForTypeFunc = nullptr;
        ScriptingMethodPtr s_GetObsoleteTypeRedirectionFunc = nullptr;

        namespace
        {
            FQNKey KeyOfByte(char byte)
            {
                const char part[2] = { byte, '\0' };
                return FQNKey(part, part, part);
            }

            void ResetRegistered()
            {
                Reset();
            }

            // Early in start-up, before the other managed-type caches.
            RegisterRuntimeInitializeAndCleanup s_APIUpdatingInitCleanup(&OnRuntimeInitialized, &OnRuntimeUninitialized, -1001);
        }

        FQNKey::FQNKey()
            : assemblyName(kMemAPIUpdating)
            , namespaceName(kMemAPIUpdating)
            , className(kMemAPIUpdating)
        {
        }

        FQNKey::FQNKey(const char* assembly, const char* nameSpace, const char* name)
            : assemblyName(assembly, kMemAPIUpdating)
            , namespaceName(nameSpace, kMemAPIUpdating)
            , className(name, kMemAPIUpdating)
        {
        }

        size_t FQNKeyHash::operator()(const FQNKey& key) const
        {
            // Each part hashed alone and mixed, so ("ab", "c") and ("a", "bc") differ.
            size_t hash = core::detail::hash_bytes(key.assemblyName.c_str(), key.assemblyName.size());
            hash = hash * 31 + core::detail::hash_bytes(key.namespaceName.c_str(), key.namespaceName.size());
            hash = hash * 31 + core::detail::hash_bytes(key.className.c_str(), key.className.size());
            return hash;
        }

        bool FQNKeyEqual::operator()(const FQNKey& a, const FQNKey& b) const
        {
            return a.className == b.className && a.namespaceName == b.namespaceName && a.assemblyName == b.assemblyName;
        }

        FQNKey FQNKeyGenerator::GetEmptyKey()
        {
            return KeyOfByte('\xFE');
        }

        FQNKey FQNKeyGenerator::GetDeletedKey()
        {
            return KeyOfByte('\xFF');
        }

        void OnRuntimeInitialized(void*)
        {
            s_FqnCache.Init();
            s_TypeMap.Init();
            s_FQNCacheReady = false;
            REGISTER_GLOBAL_CALLBACK(resetManagedTypeCaches, ResetRegistered);
        }

        void Reset()
        {
            s_FQNCacheReady = false;
            s_ObsoleteAttribute = nullptr;
            s_MovedFromAttribute = nullptr;
            s_GetMovedFromAttributeDataForTypeFunc = nullptr;
            s_GetObsoleteTypeRedirectionFunc = nullptr;
            // The keys' strings go with the replaced tables.
            s_FqnCache.Clear();
            s_TypeMap.Clear();
        }

        void OnRuntimeUninitialized(void*)
        {
            UNREGISTER_GLOBAL_CALLBACK(resetManagedTypeCaches, ResetRegistered);
            s_FQNCacheReady = false;
            // Freed at once, with their keys' strings: no lookup runs now.
            s_FqnCache.Destroy();
            s_TypeMap.Destroy();
        }
    }
}
