#pragma once
// A binding of animation curves to one kind of object, registered with the
// animation module for a type under a custom binding number and reached
// through the module's binding table, not through the registry. The module
// asks it to bind a curve attribute, then reads and writes the bound values
// through it. Bindings that can map serialized property paths override the
// two conversions; the defaults know no mapping.

#include "Runtime/Core/Containers/String.h"

#include <stdint.h>

class IAnimationBinding;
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

    virtual float GetFloatValue(const BoundCurve& boundCurve) const = 0;
    virtual void SetFloatValue(const BoundCurve& boundCurve, float value) const = 0;
    // Object-reference curves carry instance identifiers.
    virtual void SetPPtrValue(const BoundCurve& boundCurve, int instanceID) const = 0;
    virtual int GetPPtrValue(const BoundCurve& boundCurve) const = 0;
    // Whether the binding animates the attribute; fills the binding when it does.
    virtual bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, GenericBinding& binding) const = 0;
    // The type of the bound values, null when the target cannot be bound.
    virtual const Ozmar::Type* BindValue(Object& target, const GenericBinding& binding, BoundCurve& boundCurve) const = 0;

    // The empty string (string label) when the binding cannot map the path.
    virtual core::string SerializedPropertyPathToCurveAttribute(Object& object, const core::string& path) const;
    virtual core::string CurveAttributeToSerializedPath(const BoundCurve& boundCurve) const;
};
