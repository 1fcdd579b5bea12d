#pragma once
// The descriptor of a display provider: its splash screen and the legacy VR
// path, as its plug-in's manifest lists it under "displays".

#include "Modules/XR/XRJsonObject.h"

class XRDisplaySubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRDisplaySubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRDisplaySubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "displays"; }

    bool m_SplashScreenIsWorldLocked = false;
    bool m_DisablesLegacyVr = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
        transfer.Transfer(m_SplashScreenIsWorldLocked, "splashScreenIsWorldLocked");
        transfer.Transfer(m_DisablesLegacyVr, "disablesLegacyVr");
    }
};

typedef XRDescriptorJsonObject<XRDisplaySubsystemDescriptor> XRDisplayJsonObject;
