#pragma once
// A curve resolved against a live object: where its value is written and
// through which binding.

#include <stdint.h>

class IAnimationBinding;
class Object;

struct BoundCurve
{
    // The value's address, or for a table binding the property's index.
    void* targetPtr = nullptr;
    int32_t targetType = 0;  // 0: not bound
    const IAnimationBinding* customBinding = nullptr;
    Object* targetObject = nullptr;
};
