#pragma once
// Installed by cluster rendering.
// The module declares its operations here; the core only tests for null and
// calls through.

class IClusterRenderer
{
public:
    virtual ~IClusterRenderer() {}

    // The node that advances time for the cluster; a disconnected node runs on its own.
    virtual bool IsMasterOfCluster() const { return false; }
    virtual bool IsDisconnected() const { return true; }
};

IClusterRenderer* GetIClusterRenderer();
void SetIClusterRenderer(IClusterRenderer* implementation);
