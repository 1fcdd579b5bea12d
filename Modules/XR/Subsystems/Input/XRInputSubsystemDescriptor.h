#pragma once
// The descriptor of an input provider: whether it replaces the legacy input
// path, as its plug-in's manifest lists it under "inputs".

#include "Modules/XR/XRJsonObject.h"

class XRInputSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRInputSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRInputSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "inputs"; }

    bool m_DisablesLegacyInput = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
        transfer.Transfer(m_DisablesLegacyInput, "disablesLegacyInput");
    }
};

typedef XRDescriptorJsonObject<XRInputSubsystemDescriptor> XRInputJsonObject;
