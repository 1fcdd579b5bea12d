#pragma once
// Installed by the 3D physics module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IPhysics
{
public:
    virtual ~IPhysics() {}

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
