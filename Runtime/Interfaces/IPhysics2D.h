#pragma once
// Installed by the 2D physics module.
// The module declares its operations here; the core only tests for null and
// calls through.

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
};

IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* implementation);
