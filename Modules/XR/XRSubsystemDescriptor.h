#pragma once
// What every XR subsystem kind's descriptor holds of a plug-in manifest: its
// identifier, whether it overrides the legacy VR path and the managed
// provider it stands in for. Each kind adds its own fields behind these and
// makes the JSON object that reads its manifest array.

#include "Runtime/Core/Containers/String.h"

class XRJsonObject;

// The managed provider a native descriptor supports; present when the
// version is not empty.
struct XRManagedProviderDescriptor
{
    core::string supportName;
    core::string supportVersion;

    static const char* GetTypeString() { return "XRManagedProviderDescriptor"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(supportName, "supportName");
        transfer.Transfer(supportVersion, "supportVersion");
    }
};

class XRSubsystemDescriptor
{
public:
    virtual ~XRSubsystemDescriptor() {}

    // A new JSON object (label kMemVR, owned by the caller) holding the
    // descriptors of this kind that manifestText lists under
    // GetSubsystemJsonId(); empty when the text lists none or does not parse.
    virtual XRJsonObject* AllocateJsonObject(const core::string& manifestText) const = 0;
    // The name of this kind's array in a manifest.
    virtual const char* GetSubsystemJsonId() const = 0;

    bool HasManagedInfo() const { return !m_ManagedInfo.supportVersion.empty(); }

    core::string m_ID;
    bool m_OverrideLegacyVR = false;
    XRManagedProviderDescriptor m_ManagedInfo;

protected:
    template<class TransferFunction>
    void TransferDescriptorFields(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "id");
        transfer.Transfer(m_OverrideLegacyVR, "overrideLegacyVR");
        transfer.Transfer(m_ManagedInfo, "managedInfo");
    }
};
