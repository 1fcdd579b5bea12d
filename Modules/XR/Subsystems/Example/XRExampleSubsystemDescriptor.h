#pragma once
// The descriptor of the example provider: the back-buffer options it asks for,
// as its plug-in's manifest lists it under "examples".

#include "Modules/XR/XRJsonObject.h"

class XRExampleSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRExampleSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRExampleSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "examples"; }

    bool m_SupportsEditorMode = false;
    bool m_DisableBackbufferMSAA = false;
    bool m_StereoscopicBackbuffer = false;
    bool m_UsePBufferEGL = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
        transfer.Transfer(m_SupportsEditorMode, "supportsEditorMode");
        transfer.Transfer(m_DisableBackbufferMSAA, "disableBackbufferMSAA");
        transfer.Transfer(m_StereoscopicBackbuffer, "stereoscopicBackbuffer");
        transfer.Transfer(m_UsePBufferEGL, "usePBufferEGL");
    }
};

typedef XRDescriptorJsonObject<XRExampleSubsystemDescriptor> XRExampleJsonObject;
