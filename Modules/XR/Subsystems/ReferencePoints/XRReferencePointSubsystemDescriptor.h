#pragma once
// The descriptor of a reference-point provider, as its plug-in's manifest
// lists it under "referencePoints".

#include "Modules/XR/XRJsonObject.h"

class XRReferencePointSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRReferencePointSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRReferencePointSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "referencePoints"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
    }
};

typedef XRDescriptorJsonObject<XRReferencePointSubsystemDescriptor> XRReferencePointJsonObject;
