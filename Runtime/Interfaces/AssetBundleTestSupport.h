#pragma once
// Test support only: an asset-bundle module that reports one type as the
// asset-bundle type while it lives, then puts back what was installed.

#include "Runtime/Interfaces/IAssetBundle.h"

namespace AssetBundleTesting
{
    class AssetBundleOfType : public IAssetBundle
    {
    public:
        explicit AssetBundleOfType(const Ozmar::Type* type) : m_Type(type), m_Previous(GetIAssetBundle()) { SetIAssetBundle(this); }
        ~AssetBundleOfType() override { SetIAssetBundle(m_Previous); }
        bool IsTypeAssetBundle(const Ozmar::Type* type) override { return type == m_Type; }

    private:
        const Ozmar::Type* m_Type;
        IAssetBundle* m_Previous;
    };
}
