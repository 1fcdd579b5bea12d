#pragma once
// The descriptor of a camera provider: which frame values it supplies, as its
// plug-in's manifest lists it under "cameras".

#include "Modules/XR/XRJsonObject.h"

class XRCameraSubsystemDescriptor : public XRSubsystemDescriptorOfKind<XRCameraSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRCameraSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "cameras"; }

    bool m_ProvidesAverageColorTemperature = false;
    bool m_ProvidesAverageBrightness = false;
    bool m_ProvidesProjectionMatrix = false;
    bool m_ProvidesDisplayMatrix = false;
    bool m_ProvidesTimestamp = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
        transfer.Transfer(m_ProvidesAverageBrightness, "providesAverageBrightness");
        transfer.Transfer(m_ProvidesAverageColorTemperature, "providesAverageColorTemperature");
        transfer.Transfer(m_ProvidesProjectionMatrix, "providesProjectionMatrix");
        transfer.Transfer(m_ProvidesDisplayMatrix, "providesDisplayMatrix");
        transfer.Transfer(m_ProvidesTimestamp, "providesTimestamp");
    }
};

typedef XRDescriptorJsonObject<XRCameraSubsystemDescriptor> XRCameraJsonObject;
