#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"

#include "Runtime/Scripting/ScriptingApiClasses.h"

core::string SerializableManagedRef::GetScriptClassName() const
{
    if (m_Class == nullptr)
        return core::string();
    return core::string(scripting_class_get_name(m_Class));
}

core::string SerializableManagedRef::GetScriptFullClassName() const
{
    if (m_Class == nullptr)
        return core::string();
    const char* nameSpace = scripting_class_get_namespace(m_Class);
    core::string name(nameSpace != nullptr ? nameSpace : "");
    if (!name.empty())
        name += ".";
    name += scripting_class_get_name(m_Class);
    return name;
}

void SerializableManagedRef::SetScriptingDataFrom(Object* owner, const SerializableManagedRef& other)
{
    (void)owner;
    m_Class = other.m_Class;
}
