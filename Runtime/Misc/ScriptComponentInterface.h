#pragma once
// What adding a component asks of script components: the script asset of a
// managed class or class name, a script's validity and class, the script
// attributes that forbid a second instance or require other components,
// binding a new script component to its script or class, and whether a
// script component was already told it will be destroyed. The script
// component layer installs its implementation when its classes start; while
// none is installed the build has no script assets, so no script is found,
// none forbids or requires anything and no class can be bound.
// Main thread only.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class MonoScript;

namespace Ozmar
{
    class Component;
}

class ScriptComponentInterface
{
public:
    virtual ~ScriptComponentInterface() {}

    // Null when no script asset holds the class (or class name).
    virtual MonoScript* FindRuntimeScript(ScriptingClassPtr klass) = 0;
    virtual MonoScript* FindRuntimeScript(const core::string& className) = 0;
    // The script's class; may be null.
    virtual ScriptingClassPtr GetScriptClass(MonoScript& script) = 0;
    virtual core::string GetScriptClassName(MonoScript& script) = 0;
    // The script asset's own name.
    virtual core::string GetScriptName(MonoScript& script) = 0;
    // 0 valid, -1 compilation not finished, -3 file name does not match the
    // class, -4 abstract, -5 interface, -6 generic, other: not a behaviour.
    virtual int GetScriptType(MonoScript& script) = 0;
    // The nearest class of the ancestry that disallows several instances, or null.
    virtual ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) = 0;
    // Appends the classes the requirement attributes of the class name, in order.
    virtual void RequiredComponentsOf(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result) = 0;
    // Binds a new script component to the script asset, or to the class
    // when there is none.
    virtual void SetScript(Ozmar::Component& behaviour, MonoScript* script, ScriptingClassPtr klass) = 0;
    // Whether the script component's WillDestroyComponent has already run.
    virtual bool HasWillDestroyComponentRun(Ozmar::Component& behaviour) = 0;
};

// Null removes it; the implementation must outlive its installation.
void SetScriptComponentInterface(ScriptComponentInterface* implementation);
ScriptComponentInterface* GetScriptComponentInterface();
