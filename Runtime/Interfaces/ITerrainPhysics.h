#pragma once
// Installed by terrain physics.
// The module declares its operations here; the core only tests for null and
// calls through.

class ITerrainPhysics
{
public:
    virtual ~ITerrainPhysics() {}
};

ITerrainPhysics* GetITerrainPhysics();
void SetITerrainPhysics(ITerrainPhysics* implementation);
