#pragma once
// The one type record of each type, at a fixed address for the whole run.
// Constant-initialised, so formatting and registration may take its address
// during static initialisation.

#include "Runtime/BaseClasses/RTTI.h"

template<typename T>
struct TypeContainer
{
    static RTTI rtti;
};

template<typename T>
RTTI TypeContainer<T>::rtti;

template<typename T>
inline const Ozmar::Type* TypeOf()
{
    return &TypeContainer<T>::rtti;
}

template<typename T>
inline bool Ozmar::Type::IsDerivedFrom() const
{
    return IsDerivedFrom(*this, *TypeOf<T>());
}
