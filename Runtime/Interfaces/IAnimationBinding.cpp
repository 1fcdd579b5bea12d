#include "Runtime/Interfaces/IAnimationBinding.h"

core::string IAnimationBinding::SerializedPropertyPathToCurveAttribute(Object&, const core::string&) const
{
    return core::string(kMemString);
}

core::string IAnimationBinding::CurveAttributeToSerializedPath(const BoundCurve&) const
{
    return core::string(kMemString);
}
