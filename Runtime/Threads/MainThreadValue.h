#pragma once
// MainThreadValue<T>: a value that belongs to the main thread. It is written
// and read like the value itself and copies like it.

template<typename T>
class MainThreadValue
{
public:
    MainThreadValue() : m_Value() {}
    explicit MainThreadValue(const T& value) : m_Value(value) {}
    MainThreadValue(const MainThreadValue& other) = default;
    MainThreadValue& operator=(const MainThreadValue& other) = default;

    MainThreadValue& operator=(const T& value)
    {
        m_Value = value;
        return *this;
    }

    operator const T&() const { return m_Value; }

private:
    T m_Value;
};
