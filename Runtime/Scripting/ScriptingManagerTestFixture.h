#pragma once
// Test support only: a scripting manager in context slot 5 for the length of
// a test, with the assembly lists the runtime manager would fill, over the
// real runtime with the engine's assemblies and the test module's.

#include "Runtime/Scripting/ScriptingManager.h"

namespace ScriptingManagerTesting
{
    // Assembly file names as the lists hold them.
    inline constexpr const char* kEngineAssembly = "OzmarEngine.dll";
    inline constexpr const char* kCoreModuleAssembly = "OzmarEngine.CoreModule.dll";
    inline constexpr const char* kFixtureModule = "ScriptingManagerFixture";
    inline constexpr const char* kFixtureModuleAssembly = "OzmarEngine.ScriptingManagerFixtureModule.dll";

    // Opens the assembly lists to tests.
    class ScriptingManagerTestDouble : public ScriptingManager
    {
        DECLARE_OBJECT_CLASS(ScriptingManagerTestDouble, GlobalGameManager)
    public:
        ScriptingManagerTestDouble(MemLabelId label, ObjectCreationMode mode) : ScriptingManager(label, mode) {}

        void AddAssembly(const char* name, int32_t kind, ScriptingImagePtr image);
        void AddAssemblyName(const char* name, int32_t kind);
    };

    // Installs a test double; destroys it again (which empties the slot).
    struct ScopedScriptingManager
    {
        ScopedScriptingManager();
        ~ScopedScriptingManager();

        ScriptingManagerTestDouble* manager;

        ScopedScriptingManager(const ScopedScriptingManager&) = delete;
        ScopedScriptingManager& operator=(const ScopedScriptingManager&) = delete;
    };

    // The engine assembly (index 0), the core module (1) and the test
    // module (2), all of engine kind 2, loaded into the real runtime; false
    // (and no lists) when the runtime or an assembly does not load.
    bool AddEngineAssemblies(ScriptingManagerTestDouble& manager);
    // The runtime's collector handles for the length of a test, so that
    // engine objects keep their wrappers.
    struct ScopedMonoHandles
    {
        ScopedMonoHandles();
        ~ScopedMonoHandles();

        const ScriptingGCHandleBackend* previous;

        ScopedMonoHandles(const ScopedMonoHandles&) = delete;
        ScopedMonoHandles& operator=(const ScopedMonoHandles&) = delete;
    };

    // The engine's assemblies added, the common class tables filled and the
    // native type map rebuilt from the engine's registry; the tables are
    // cleared again at the end.
    struct ScopedEngineScriptingClasses
    {
        explicit ScopedEngineScriptingClasses(ScriptingManagerTestDouble& manager);
        ~ScopedEngineScriptingClasses();

        bool loaded;
        CommonScriptingClasses& table;

        ScopedEngineScriptingClasses(const ScopedEngineScriptingClasses&) = delete;
        ScopedEngineScriptingClasses& operator=(const ScopedEngineScriptingClasses&) = delete;
    };
    ScriptingClassPtr FixtureClass(const char* nameSpace, const char* name);
    ScriptingClassPtr CoreModuleClass(const char* nameSpace, const char* name);
}
