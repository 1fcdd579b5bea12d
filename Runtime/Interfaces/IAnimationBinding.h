#pragma once
// A binding of animation curves to one kind of object, reached through the
// animation binding table, not through the registry. Bindings that can map
// serialized property paths override the two conversions; the defaults know
// no mapping.

#include "Runtime/Core/Containers/String.h"

class Object;
struct BoundCurve;

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() {}

    // The empty string (string label) when the binding cannot map the path.
    virtual core::string SerializedPropertyPathToCurveAttribute(Object& object, const core::string& path) const;
    virtual core::string CurveAttributeToSerializedPath(const BoundCurve& boundCurve) const;
};
