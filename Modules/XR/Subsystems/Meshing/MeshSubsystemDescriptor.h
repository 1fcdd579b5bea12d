#pragma once
// The descriptor of a meshing provider, as its plug-in's manifest lists it
// under "meshings".

#include "Modules/XR/XRJsonObject.h"

class MeshSubsystemDescriptor : public XRSubsystemDescriptorOfKind<MeshSubsystemDescriptor>
{
public:
    static const char* GetTypeString() { return "XRMeshSubsystemDescriptor"; }
    const char* GetSubsystemJsonId() const override { return "meshings"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferDescriptorFields(transfer);
    }
};

typedef XRDescriptorJsonObject<MeshSubsystemDescriptor> XRMeshJsonObject;
