#pragma once
// The descriptor of a depth provider: whether it finds feature points, as its
// plug-in's manifest lists it under "depths".

#include "Modules/XR/XRJsonObject.h"

class XRDepthSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRDepthSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRDepthSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "depths"; }

    bool m_SupportsFeaturePoints = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
        transfer.Transfer(m_SupportsFeaturePoints, "supportsFeaturePoints");
    }
};

typedef XRDescriptorJsonObject<XRDepthSubsystemDescriptor> XRDepthJsonObject;
