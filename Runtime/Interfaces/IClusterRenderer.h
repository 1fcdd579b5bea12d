#pragma once
// Installed by cluster rendering.
// The module declares its operations here; the core only tests for null and
// calls through.

class IClusterRenderer
{
public:
    virtual ~IClusterRenderer() {}
};

IClusterRenderer* GetIClusterRenderer();
void SetIClusterRenderer(IClusterRenderer* implementation);
