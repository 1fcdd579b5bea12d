#include "Runtime/Mono/MonoScriptManager.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Mono/MonoScript.h"

#include <algorithm>

namespace
{
    // The live script of an identifier, loaded when stored and not in memory.
    MonoScript* ResolveScript(int instanceID)
    {
        if (instanceID == 0)
            return nullptr;
        Object* object = Object::LookUpInstanceID(instanceID);
        if (object == nullptr)
            object = ReadObjectFromPersistentManager(instanceID);
        return object != nullptr && object->Is<MonoScript>() ? static_cast<MonoScript*>(object) : nullptr;
    }
}

void MonoScriptManager::RegisterRuntimeScript(MonoScript& script)
{
    RegisterRuntimeScript(script.GetInstanceID());
}

void MonoScriptManager::RegisterRuntimeScript(int id)
{
    if (id == 0)
        return;
    int* const position = std::lower_bound(m_RuntimeScripts.begin(), m_RuntimeScripts.end(), id);
    if (position != m_RuntimeScripts.end() && *position == id)
        return;
    m_RuntimeScripts.insert(position, id);
}

MonoScript* MonoScriptManager::FindRuntimeScript(ScriptingClassPtr klass) const
{
    for (size_t i = 0; i < m_RuntimeScripts.size(); ++i)
    {
        MonoScript* const script = ResolveScript(m_RuntimeScripts[i]);
        if (script != nullptr && script->GetClass() == klass)
            return script;
    }
    return nullptr;
}

MonoScript* MonoScriptManager::FindRuntimeScript(const core::string& name) const
{
    const size_t dot = name.rfind('.');
    const bool qualified = dot != core::string::npos;
    const core::string_ref className = qualified ? name.substr(dot + 1) : name.substr();
    const core::string_ref nameSpace = qualified ? name.substr(0, dot) : core::string_ref();
    for (size_t i = 0; i < m_RuntimeScripts.size(); ++i)
    {
        MonoScript* const script = ResolveScript(m_RuntimeScripts[i]);
        if (script == nullptr || script->GetScriptClassName() != className)
            continue;
        if (!qualified || script->GetNameSpace() == nameSpace)
            return script;
    }
    return nullptr;
}
