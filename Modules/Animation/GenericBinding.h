#pragma once
// The compact record an animation curve's target names become: hashes of the
// transform path and of the attribute, the target's type and, for curves
// bound through a registered custom binding, that binding's index.

#include <stdint.h>

struct GenericBinding
{
    uint32_t path = 0;          // CRC-32 of the transform path; 0 for the root itself
    uint32_t attribute = 0;     // CRC-32 of the attribute path, or a custom binding's own value
    int32_t script = 0;         // instance identifier of the script asset; 0 for none
    int32_t typeID = -1;        // persistent type identifier of the target; -1 unknown
    uint8_t customType = 0;     // index of the custom binding; 0 for none
    uint8_t isPPtrCurve = 0;    // the curve animates an object reference
    uint8_t isDiscreteInt = 0;  // not stored: set when the binding is made
};
