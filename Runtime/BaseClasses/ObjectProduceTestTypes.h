#pragma once
// Three small object classes that every build registers with the core
// classes, so that object production by type can be checked in the player
// itself: Derived, its child SubDerived, and Derived's sibling SiblingDerived,
// which alone carries ObjectTestAttribute.

#include "Runtime/BaseClasses/Object.h"

namespace ObjectProduceTestTypes
{
    class ObjectTestAttribute
    {
    };

    class Derived : public Object
    {
        DECLARE_OBJECT_CLASS(Derived, Object)
    public:
        Derived(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };

    class SubDerived : public Derived
    {
        DECLARE_OBJECT_CLASS(SubDerived, Derived)
    public:
        SubDerived(MemLabelId label, ObjectCreationMode mode) : Derived(label, mode) {}
    };

    class SiblingDerived : public Object
    {
        DECLARE_OBJECT_CLASS(SiblingDerived, Object)
    public:
        SiblingDerived(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };

    // Derived, SubDerived, SiblingDerived, in that order, module "Core".
    void RegisterClasses();
}
