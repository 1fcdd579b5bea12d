#pragma once
// Installed by the 2D physics module.
// The module declares its operations here; the core only tests for null and
// calls through.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

class Collision2D;

class IPhysics2D
{
public:
    virtual ~IPhysics2D() {}

    // Worlds: a new one's handle, its destruction, and the world every
    // scene without one of its own uses; -1 is no world. The module
    // overrides them.
    virtual int CreatePhysicsScene() { return -1; }
    virtual void DestroyPhysicsScene(int) {}
    virtual int GetDefaultPhysicsSceneHandle() { return -1; }

    // The managed 2D collision object a script message carries; the module
    // overrides it.
    virtual ScriptingObjectPtr ConvertCollision2DToScripting(Collision2D*) { return ScriptingObjectPtr(); }
};

IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* implementation);
