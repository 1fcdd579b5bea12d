#pragma once
// SerializableManagedRef: the link between an engine object that hosts a
// managed instance and that instance. What the serialization core asks of
// it: whether the host has its instance, the instance, the instance's class
// and whether a type tree generated for the host may be cached. The script
// handling itself comes with the script components, which derive from it.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class Object;

class SerializableManagedRef
{
public:
    virtual bool IsNull(Object* host) const = 0;
    virtual bool IsNotNull(Object* host) const = 0;
    virtual ScriptingObjectPtr GetInstance(Object* host) const = 0;
    // The host is about to be destroyed as an unused asset; hosts whose
    // scripts react to that override it.
    virtual void WillBeDestroyed(Object* host) { (void)host; }

    // The class of the script the host runs; null while it runs none.
    ScriptingClassPtr GetClass() const { return m_Class; }
    // The class's name, without and with its namespace ("Game.Player");
    // empty while the host runs no script.
    core::string GetScriptClassName() const;
    core::string GetScriptFullClassName() const;
    // Takes the other reference's script and class, not its field values:
    // a clone runs the same script before anything is read into it. Script
    // components also take the script asset.
    virtual void SetScriptingDataFrom(Object* owner, const SerializableManagedRef& other);
    // A tree generated without the instance would miss its fields.
    bool GeneratedTypeTreeIsCachable(Object* host) const { return IsNotNull(host); }

protected:
    SerializableManagedRef() : m_Class(nullptr) {}
    ~SerializableManagedRef() {}

    ScriptingClassPtr m_Class;
};
