#pragma once
// Installed by the asset bundle module.
// The module declares its operations here; the core only tests for null and
// calls through.

namespace Ozmar
{
    class Type;
}

class IAssetBundle
{
public:
    virtual ~IAssetBundle() {}

    // Whether the type is the asset-bundle type; the module overrides it.
    virtual bool IsTypeAssetBundle(const Ozmar::Type*) { return false; }
};

IAssetBundle* GetIAssetBundle();
void SetIAssetBundle(IAssetBundle* implementation);
