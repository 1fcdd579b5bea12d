#pragma once
// Typed references that own nothing: the registered type of a value and its
// address. ConstVariantRef is also the form in which a type lists its
// attributes.

#include "Runtime/BaseClasses/TypeContainer.h"

class ConstVariantRef
{
public:
    constexpr ConstVariantRef()
        : m_Type(nullptr)
        , m_Data(nullptr)
    {
    }

    constexpr ConstVariantRef(const Ozmar::Type* type, const void* data)
        : m_Type(type)
        , m_Data(data)
    {
    }

    template<typename T>
    explicit ConstVariantRef(const T& value)
        : m_Type(TypeOf<T>())
        , m_Data(&value)
    {
    }

    bool HasValue() const { return m_Type != nullptr; }
    const Ozmar::Type* GetType() const { return m_Type; }
    const void* GetDataPtr() const { return m_Data; }

    // The caller knows the type; nothing is checked.
    template<typename T>
    const T& Get() const { return *static_cast<const T*>(m_Data); }

private:
    const Ozmar::Type* m_Type;
    const void* m_Data;
};

class VariantRef
{
public:
    constexpr VariantRef()
        : m_Type(nullptr)
        , m_Data(nullptr)
    {
    }

    constexpr VariantRef(const Ozmar::Type* type, void* data)
        : m_Type(type)
        , m_Data(data)
    {
    }

    template<typename T>
    explicit VariantRef(T& value)
        : m_Type(TypeOf<T>())
        , m_Data(&value)
    {
    }

    bool HasValue() const { return m_Type != nullptr; }
    const Ozmar::Type* GetType() const { return m_Type; }
    void* GetDataPtr() const { return m_Data; }

    template<typename T>
    T& Get() const { return *static_cast<T*>(m_Data); }

    operator ConstVariantRef() const { return ConstVariantRef(m_Type, m_Data); }

private:
    const Ozmar::Type* m_Type;
    void* m_Data;
};
