#pragma once
// Test support only: the engine's assemblies in a scripting manager with the
// common and core class tables built, the attribute fixture assembly loaded,
// the runtime's collector handles installed and the managed attribute
// manager present with empty caches.

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoGCHandleBackend.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ManagedAttributeManager.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

namespace ManagedAttributeTesting
{
    struct ManagedAttributeFixture
    {
        ManagedAttributeFixture()
            : loaded(ScriptingManagerTesting::AddEngineAssemblies(*scope.manager))
            , table(scope.manager->GetCommonScriptingClassesTable())
            , ownsManager(GetManagedAttributeManager() == nullptr)
            , ownsHandleBackend(GetScriptingGCHandleBackend() == nullptr)
        {
            CHECK(loaded);
            if (ownsHandleBackend)
                SetScriptingGCHandleBackend(&GetMonoGCHandleBackend());
            if (ownsManager)
                ManagedAttributeManager::InitializeClass();
            ManagedAttributeManager::ClearCaches();
            if (!loaded)
                return;
            FillCommonScriptingClasses(table);
            image = LoadTestAssembly(MANAGED_ATTRIBUTE_FIXTURE_ASSEMBLY);
            CHECK(image != nullptr);
        }

        ~ManagedAttributeFixture()
        {
            ManagedAttributeManager::ClearCaches();
            if (ownsManager)
                ManagedAttributeManager::CleanupClass();
            if (loaded)
                ClearCommonScriptingClasses(table);
            if (ownsHandleBackend)
                SetScriptingGCHandleBackend(nullptr);
        }

        ScriptingClassPtr Class(const char* name) const
        {
            ScriptingClassPtr klass = image != nullptr ? scripting_class_from_name(image, "ManagedAttributeFixture", name) : nullptr;
            CHECK(klass != nullptr);
            return klass;
        }

        ManagedAttributeManager& Manager() const { return *GetManagedAttributeManager(); }

        ScriptingManagerTesting::ScopedScriptingManager scope;
        bool loaded;
        CommonScriptingClasses& table;
        bool ownsManager;
        bool ownsHandleBackend;
        ScriptingImagePtr image = nullptr;
    };
}
