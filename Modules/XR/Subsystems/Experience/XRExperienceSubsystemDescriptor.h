#pragma once
// The descriptor of an experience provider, as its plug-in's manifest lists it
// under "experience".

#include "Modules/XR/XRJsonObject.h"

class XRExperienceSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRExperienceSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRExperienceSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "experience"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
    }
};

typedef XRDescriptorJsonObject<XRExperienceSubsystemDescriptor> XRExperienceJsonObject;
