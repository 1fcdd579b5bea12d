#pragma once
// Installed by the 3D physics module.
// The module declares its operations here; the core only tests for null and
// calls through.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

class Collision;
namespace Ozmar
{
    class Component;
}

class IPhysics
{
public:
    virtual ~IPhysics() {}

    // Worlds: a new one's handle, its destruction, and the world every
    // scene without one of its own uses; -1 is no world. The module
    // overrides them.
    virtual int CreatePhysicsScene() { return -1; }
    virtual void DestroyPhysicsScene(int) {}
    virtual int GetDefaultPhysicsSceneHandle() { return -1; }

    // Sets the height of a capsule collider component; the module overrides it.
    virtual void CapsuleColliderSetHeight(Ozmar::Component&, float) {}

    // The managed collision object a script message carries for a contact;
    // the module overrides it.
    virtual ScriptingObjectPtr ConvertContactToMono(Collision*) { return ScriptingObjectPtr(); }

    // A collector the caller hands to physics queries; the query reports
    // each hit to it.
    class IUserCollect
    {
    public:
        virtual ~IUserCollect() {}
    };
};

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* implementation);
