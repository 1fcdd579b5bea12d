#include "Generated/CoreScriptingClasses.h"

#include "Runtime/Scripting/ScriptingThread.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

namespace
{
    const char* const kCoreModuleAssembly = "OzmarEngine.CoreModule.dll";

    // The current table; null while none exists.
    CoreScriptingClasses* s_CoreScriptingClasses = nullptr;

    ScriptingClassPtr RequireClass(const char* nameSpace, const char* name) { return RequireType(kCoreModuleAssembly, nameSpace, name); }
    ScriptingClassPtr OptionalClass(const char* nameSpace, const char* name) { return OptionalType(kCoreModuleAssembly, nameSpace, name); }
    ScriptingMethodPtr RequireClassMethod(const char* nameSpace, const char* className, const char* methodName)
    {
        return RequireMethod(kCoreModuleAssembly, nameSpace, className, methodName);
    }
    [[maybe_unused]] ScriptingMethodPtr OptionalClassMethod(const char* nameSpace, const char* className, const char* methodName)
    {
        return OptionalMethod(kCoreModuleAssembly, nameSpace, className, methodName);
    }

    // Always a new table. It is the current one before the first lookup, so
    // a reader reached from a lookup gets it, still being filled, and starts
    // no second build; each result goes into the table current when its
    // lookup began.
    void InitializeCoreScriptingClasses()
    {
        // A fill without the clear before it must not leak the table it replaces.
        OZMAR_DELETE(s_CoreScriptingClasses, kMemScriptManager);
        s_CoreScriptingClasses = OZMAR_NEW(CoreScriptingClasses, kMemScriptManager)();
#define CORE_SCRIPTING_CLASS(member, kind, nameSpace, className) \
    {                                                                \
        CoreScriptingClasses* const table = s_CoreScriptingClasses;  \
        table->member = kind##Class(nameSpace, className);           \
    }
#define CORE_SCRIPTING_METHOD(member, kind, nameSpace, className, methodName) \
    {                                                                             \
        CoreScriptingClasses* const table = s_CoreScriptingClasses;               \
        table->member = kind##ClassMethod(nameSpace, className, methodName);      \
    }
#include "Generated/CoreScriptingClassesList.h"
#undef CORE_SCRIPTING_CLASS
#undef CORE_SCRIPTING_METHOD
    }

    void CleanupCoreScriptingClasses()
    {
        OZMAR_DELETE(s_CoreScriptingClasses, kMemScriptManager);
    }
}

CoreScriptingClasses& GetCoreScriptingClasses()
{
    return *GetCoreScriptingClassesPtr();
}

CoreScriptingClasses* GetCoreScriptingClassesIfBuilt()
{
    return s_CoreScriptingClasses;
}

CoreScriptingClasses* GetCoreScriptingClassesPtr()
{
    if (s_CoreScriptingClasses != nullptr)
        return s_CoreScriptingClasses;
    InitializeCoreScriptingClasses();
    SetupModuleScriptingClasses(&InitializeCoreScriptingClasses, &CleanupCoreScriptingClasses);
    return s_CoreScriptingClasses;
}

ScriptingMethodPtr GetCoreScriptingMethodIfRunning(ScriptingMethodPtr CoreScriptingClasses::*member)
{
    CoreScriptingClasses* const table = GetCoreScriptingClassesIfBuilt();
    if (table == nullptr || scripting_thread_current() == nullptr)
        return nullptr;
    return table->*member;
}
