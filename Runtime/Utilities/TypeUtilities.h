#pragma once
// Compile-time type relations and classifications. The relations expose
// `result`, the classifications (named like the standard's) `value`.

#include <type_traits>

// True when Base is Derived or a direct or indirect base class of it.
template<typename Base, typename Derived>
struct IsBaseOf
{
    static const bool result = std::is_same<typename std::remove_cv<Base>::type, typename std::remove_cv<Derived>::type>::value ||
        std::is_base_of<Base, Derived>::value;
};

// True when From converts implicitly to To, reference types included.
template<typename From, typename To>
struct IsConvertible
{
    static const bool result = std::is_convertible<From, To>::value;
};

// True for a class with at least one virtual function; false for every
// type that is not a class.
template<typename T>
struct IsPolymorphic
{
    static const bool result = std::is_polymorphic<T>::value;
};

namespace core
{
    template<typename T>
    struct is_class : std::integral_constant<bool, std::is_class<T>::value>
    {
    };

    // A class without data members; false for every type that is not a class.
    template<typename T>
    struct is_empty : std::integral_constant<bool, std::is_empty<T>::value>
    {
    };

    template<typename T>
    struct is_const : std::integral_constant<bool, std::is_const<T>::value>
    {
    };
}
