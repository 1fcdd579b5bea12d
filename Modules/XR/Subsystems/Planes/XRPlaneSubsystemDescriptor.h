#pragma once
// The descriptor of a plane-finding provider, as its plug-in's manifest lists
// it under "planes".

#include "Modules/XR/XRJsonObject.h"

class XRPlaneSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRPlaneSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRPlaneSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "planes"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
    }
};

typedef XRDescriptorJsonObject<XRPlaneSubsystemDescriptor> XRPlaneJsonObject;
