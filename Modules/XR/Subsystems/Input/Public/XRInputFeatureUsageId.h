#pragma once
// One usage of an XR input feature: its text and the identifier it goes by.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"

#include <stdint.h>

struct XRInputFeatureUsageId
{
    core::string content;
    uint32_t id = 0;

    DECLARE_SERIALIZE_NO_PPTR(XRInputFeatureUsageId)
};

template<class TransferFunction>
void XRInputFeatureUsageId::Transfer(TransferFunction& transfer)
{
    TRANSFER(content);
    TRANSFER(id);
}
