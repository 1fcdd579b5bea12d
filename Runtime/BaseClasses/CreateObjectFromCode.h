#pragma once
// Native code's road to a new object of a known class: constructed as its
// class's factory does, given a fresh runtime identifier, reset and awoken on
// the main thread.

#include "Runtime/BaseClasses/ObjectFactory.h"

template<typename T>
T* CreateObjectFromCode(AwakeFromLoadMode awakeMode = kInstantiateOrCreateFromCodeAwakeFromLoad, MemLabelId label = kMemBaseObject)
{
    T* object = static_cast<T*>(
        BaseObjectInternal::NewObject<T>(label, kObjectCreationDefault, "./Runtime/BaseClasses/ObjectDefines.h", __LINE__));
    if (object == nullptr)
        return nullptr;
    Object::AllocateAndAssignInstanceID(object);
    const bool pushed = push_allocation_root(object->GetMemoryLabel(), true);
    object->Reset();
    object->AwakeFromLoad(awakeMode);
    if (pushed)
        pop_allocation_root();
    return object;
}
