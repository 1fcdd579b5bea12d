#pragma once
// EmptyObject: a registered object class with no serialized data, so tests
// have a type whose transfer writes and reads nothing. Registered with the
// core classes (last of them), so it exists in every run.

#include "Runtime/BaseClasses/Object.h"

class ExcludeFromPresetAttribute
{
};

class EmptyObject : public Object
{
    DECLARE_OBJECT_CLASS(EmptyObject, Object)
    DECLARE_OBJECT_SERIALIZE()
public:
    EmptyObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
};

namespace EmptyObjectClasses
{
    // EmptyObject, module "Core".
    void RegisterClasses();
}
