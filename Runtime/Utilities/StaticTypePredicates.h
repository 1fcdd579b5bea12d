#pragma once
// Compile-time predicates over one type, each exposing `result`. They
// compile for every type: primitives, void and function types included.

#include "Runtime/Utilities/NonCopyable.h"

#include <type_traits>

namespace StaticTypePredicatesDetail
{
    // The class a member function pointer belongs to: the class that
    // declares the member, which for an inherited member is the base.
    template<typename C, typename R, typename... A>
    C* ClassOf(R (C::*)(A...) const);
    template<typename C, typename R, typename... A>
    C* ClassOf(R (C::*)(A...));

    template<typename T, typename = void>
    struct HasOwnEqualsOperator : std::false_type
    {
    };

    template<typename T>
    struct HasOwnEqualsOperator<T, std::void_t<decltype(ClassOf(&T::operator==))> >
        : std::is_same<decltype(ClassOf(&T::operator==)), T*>
    {
    };
}

// T declares one member operator== in its own body; one that T only
// inherits is not found.
template<typename T>
struct EqualsOperatorExists
{
    static const bool result = StaticTypePredicatesDetail::HasOwnEqualsOperator<T>::value;
};

// A class with at least one pure virtual function.
template<typename T>
struct IsAbstract
{
    static const bool result = std::is_abstract<T>::value;
};

// False for void, abstract classes and classes derived from NonCopyable.
template<typename T>
struct IsCopyConstructible
{
    static const bool result = std::is_copy_constructible<T>::value && !std::is_base_of<NonCopyable, T>::value;
};
