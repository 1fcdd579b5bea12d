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
namespace Ozmar
{
    class Type;
}

namespace OzmarEngine
{
    namespace Animation
    {
        // What a clip's curve is bound to, as stored with the clip.
        struct GenericBinding
        {
            uint32_t path = 0; // hash of the transform path
            uint32_t attribute = 0; // property hash or what a custom binding writes
            int32_t script = 0; // instance identifier of the script asset, 0 none
            int32_t typeID = -1; // persistent type identifier of the bound type, -1 none
            uint8_t customType = 0; // the custom binding's number, 0 none
            uint8_t isPPtrCurve = 0;
            uint8_t isDiscreteInt = 0;
        };

        // A curve resolved to its target.
        struct BoundCurve
        {
            void* targetPtr = nullptr; // a custom binding may keep an integer here
            int32_t targetType = 0;
            const IAnimationBinding* customBinding = nullptr;
            Object* targetObject = nullptr;
        };
    }
}

class IAnimationBinding
{
public:
    typedef OzmarEngine::Animation::BoundCurve BoundCurve;
    typedef OzmarEngine::Animation::GenericBinding GenericBinding;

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
