#pragma once
// Installed by the asset bundle module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IAssetBundle
{
public:
    virtual ~IAssetBundle() {}
};

IAssetBundle* GetIAssetBundle();
void SetIAssetBundle(IAssetBundle* implementation);
