#pragma once
// A binding of animation curves to one kind of object, reached through the
// animation binding table, not through the registry. A binding turns an
// attribute path into a generic binding, binds that to a target object and
// then reads and writes the bound value; the defaults bind nothing. Bindings
// that can map serialized property paths override the two conversions; the
// defaults know no mapping.

#include "Runtime/Core/Containers/String.h"

class Object;
struct BoundCurve;
struct GenericBinding;
namespace Ozmar
{
    class Type;
}

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() {}

    virtual float GetFloatValue(const BoundCurve&) const { return 0.0f; }
    virtual void SetFloatValue(const BoundCurve& /*curve*/, float /*value*/) const {}
    virtual void SetPPtrValue(const BoundCurve& /*curve*/, int /*instanceID*/) const {}
    virtual int GetPPtrValue(const BoundCurve&) const { return 0; }
    // Fills the binding's attribute for a path the binding knows; false
    // leaves it untouched.
    virtual bool GenerateBinding(const core::string& /*attribute*/, bool /*isObjectReference*/, GenericBinding& /*binding*/) const { return false; }
    // The value type of the bound curve; null when nothing was bound.
    virtual const Ozmar::Type* BindValue(Object& /*target*/, const GenericBinding& /*binding*/, BoundCurve& /*curve*/) const { return nullptr; }

    // The empty string (string label) when the binding cannot map the path.
    virtual core::string SerializedPropertyPathToCurveAttribute(Object& object, const core::string& path) const;
    virtual core::string CurveAttributeToSerializedPath(const BoundCurve& boundCurve) const;
};
