#pragma once
// One feature (axis, button, ...) of a joystick description: where its value
// lies in the device's report and how wide it is. The usage hint, the range
// and the bit mean something only for the feature types that carry them.

#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"

#include <stdint.h>

struct JoystickFeatureDefinition
{
    // Feature types whose value is a range (minimum and maximum) or a single bit.
    enum
    {
        kRangeFeatureType = 1,
        kBitFeatureType = 3,
        kScaledRangeFeatureType = 4,
    };

    int32_t featureType = 0;
    int32_t offset = 0;
    int32_t featureSize = 0;
    int32_t bit = 0;
    int32_t usageHint = 0;
    int32_t min = 0;
    int32_t max = 0;

    DECLARE_SERIALIZE_NO_PPTR(JoystickFeatureDefinition)
};

template<class TransferFunction>
void JoystickFeatureDefinition::Transfer(TransferFunction& transfer)
{
    TRANSFER(offset);
    TRANSFER(featureSize);
    TRANSFER(featureType);
    if (featureType == kRangeFeatureType || featureType == kScaledRangeFeatureType)
    {
        TRANSFER(usageHint);
        TRANSFER(min);
        TRANSFER(max);
    }
    else if (featureType == kBitFeatureType)
    {
        TRANSFER(usageHint);
        TRANSFER(bit);
    }
}
