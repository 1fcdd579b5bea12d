#pragma once
// The descriptor of a gesture provider: the input subsystem its gestures come
// from, as its plug-in's manifest lists it under "gestures".

#include "Modules/XR/XRJsonObject.h"

class XRGestureSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRGestureSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRGestureSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "gestures"; }

    core::string m_LinkedInputSubsystemId;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
        transfer.Transfer(m_LinkedInputSubsystemId, "linkedInputSubsystemId");
    }
};

typedef XRDescriptorJsonObject<XRGestureSubsystemDescriptor> XRGestureJsonObject;
