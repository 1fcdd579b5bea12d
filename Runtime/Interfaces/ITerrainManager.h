#pragma once
// Installed by the terrain module.
// The module declares its operations here; the core only tests for null and
// calls through.

class ITerrainManager
{
public:
    virtual ~ITerrainManager() {}
};

ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* implementation);
