#pragma once
// Installed by the vehicles module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IVehicles
{
public:
    virtual ~IVehicles() {}
};

IVehicles* GetIVehicles();
void SetIVehicles(IVehicles* implementation);
