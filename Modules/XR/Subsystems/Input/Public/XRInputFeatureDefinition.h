#pragma once
// One feature of an XR input device: its name, what it is used for, its
// value type and, for custom values, their size in bytes.

#include "Modules/XR/Subsystems/Input/Public/XRInputFeatureUsageId.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

struct XRInputFeatureDefinition
{
    core::string name;
    dynamic_array<XRInputFeatureUsageId> usageHints;
    int32_t featureType = 0;
    uint32_t customSize = 0;

    DECLARE_SERIALIZE_NO_PPTR(XRInputFeatureDefinition)
};

template<class TransferFunction>
void XRInputFeatureDefinition::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(usageHints);
    TRANSFER(featureType);
    TRANSFER(customSize);
}
