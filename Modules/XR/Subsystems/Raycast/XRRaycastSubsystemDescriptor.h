#pragma once
// The descriptor of a ray-casting provider, as its plug-in's manifest lists it
// under "raycasts".

#include "Modules/XR/XRJsonObject.h"

class XRRaycastSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRRaycastSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRRaycastSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "raycasts"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
    }
};

typedef XRDescriptorJsonObject<XRRaycastSubsystemDescriptor> XRRaycastJsonObject;
