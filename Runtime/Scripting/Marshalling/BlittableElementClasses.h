#pragma once
// The managed class of each blittable element type the marshallers copy:
// the primitives from the common classes, the engine's value types from the
// core module by name (a miss logs its error). Null when the runtime lacks
// the class.

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Graphics/Mesh/BoneWeights.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stdint.h>

namespace Marshalling
{
    template<class TManaged>
    struct ManagedElementClass;

#define MARSHALLING_ELEMENT_CLASS(TYPE, BYTES)                                         \
    template<>                                                                         \
    struct ManagedElementClass<TYPE>                                                   \
    {                                                                                  \
        static_assert(sizeof(TYPE) == BYTES, "the managed element's size");            \
        static ScriptingClassPtr Get();                                                \
    };

    MARSHALLING_ELEMENT_CLASS(float, 4)
    MARSHALLING_ELEMENT_CLASS(int, 4)
    MARSHALLING_ELEMENT_CLASS(uint8_t, 1)
    MARSHALLING_ELEMENT_CLASS(Plane, 16)
    MARSHALLING_ELEMENT_CLASS(Vector3f, 12)
    MARSHALLING_ELEMENT_CLASS(Vector4f, 16)
    MARSHALLING_ELEMENT_CLASS(Matrix4x4f, 64)
    MARSHALLING_ELEMENT_CLASS(ColorRGBAf, 16)
    MARSHALLING_ELEMENT_CLASS(RectT<float>, 16)
    MARSHALLING_ELEMENT_CLASS(BoneWeights4, 32)

#undef MARSHALLING_ELEMENT_CLASS
}
