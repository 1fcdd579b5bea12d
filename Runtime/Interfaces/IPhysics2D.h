#pragma once
// Installed by the 2D physics module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IPhysics2D
{
public:
    virtual ~IPhysics2D() {}
};

IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* implementation);
