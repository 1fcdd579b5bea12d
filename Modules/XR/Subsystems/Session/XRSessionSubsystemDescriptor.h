#pragma once
// The descriptor of a session provider, as its plug-in's manifest lists it
// under "sessions".

#include "Modules/XR/XRJsonObject.h"

class XRSessionSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRSessionSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRSessionSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "sessions"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
    }
};

typedef XRDescriptorJsonObject<XRSessionSubsystemDescriptor> XRSessionJsonObject;
