#pragma once
// The core module's managed-class table: the engine classes and methods of
// "OzmarEngine.CoreModule.dll" native code reaches by handle, looked up once
// by name. Built on first use and registered with the scripting bridge's
// fill and clear callbacks, so every assembly load rebuilds it and every
// reload frees it. A missing required entry logs its error; any entry may be
// null. Main thread.

#include "Runtime/Scripting/ScriptingTypes.h"

struct CoreScriptingClasses
{
#define CORE_SCRIPTING_CLASS(member, kind, nameSpace, className) ScriptingClassPtr member;
#define CORE_SCRIPTING_METHOD(member, kind, nameSpace, className, methodName) ScriptingMethodPtr member;
#include "Generated/CoreScriptingClassesList.h"
#undef CORE_SCRIPTING_CLASS
#undef CORE_SCRIPTING_METHOD
};

// The table, built when there is none.
CoreScriptingClasses& GetCoreScriptingClasses();
CoreScriptingClasses* GetCoreScriptingClassesPtr();
// Null until something built it; never builds.
CoreScriptingClasses* GetCoreScriptingClassesIfBuilt();
// The table's method while a runtime thread runs and something built the
// table, else null; never builds it, since the engine's calls into scripts
// also happen in players without scripts.
ScriptingMethodPtr GetCoreScriptingMethodIfRunning(ScriptingMethodPtr CoreScriptingClasses::*member);
