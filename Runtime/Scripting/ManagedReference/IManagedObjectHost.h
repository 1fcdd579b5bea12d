#pragma once
// How an engine object that hosts a managed instance is reached from any
// object: its type carries ManagedObjectHostAttribute, whose function gives
// the object's IManagedObjectHost, whose managed reference links the object
// to its instance. Objects of every other type host nothing.

#include "Runtime/BaseClasses/Attribute.h"

class Object;
class SerializableManagedRef;

class IManagedObjectHost
{
public:
    virtual SerializableManagedRef* GetManagedReference() = 0;
    // Releases the managed instance before the managed classes are reloaded.
    virtual void BackupAndDeflateManagedReferences(bool reloading) = 0;

    // The object's managed reference: null for a null object, a type without
    // the attribute or without a host function, and a host that has none.
    static SerializableManagedRef* GetManagedReference(const Object* object);

protected:
    ~IManagedObjectHost() {}
};

// The type attribute of classes whose objects host a managed instance.
class ManagedObjectHostAttribute
{
public:
    // The object's host interface; null for null.
    typedef IManagedObjectHost* (*HostFunction)(const Object* object);

    explicit ManagedObjectHostAttribute(HostFunction function) : m_HostFunction(function) {}
    HostFunction GetHostFunction() const { return m_HostFunction; }

private:
    HostFunction m_HostFunction;
};

// The type's bit in the attribute's map: one test, no list search.
inline bool TypeHostsManagedObject(const Ozmar::Type& type)
{
    return type.HasAttribute<ManagedObjectHostAttribute>();
}

// The object hosts a managed instance of a ScriptableObject class (a script
// object, not a component on a game object), as its managed reference's
// script type tells.
bool HostsScriptableObject(const Object& object);
