#pragma once
// Typed boot settings. A ParameterData names one key of a store (the
// process-wide one unless given), with a default of type T:
//
//     BootConfig::ParameterData<int> maxLoops("max-num-loops-no-job-before-going-idle", 10);
//     const int loops = maxLoops; // value 0; maxLoops[1] reads value 1
//
// A missing key, or an index past the key's last value, gives the default;
// a present key gives its value at the index through ParameterParser<T>,
// which decides what a key without values or an unreadable text means for T.

#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Utilities/EnumTraits.h"

#include <stddef.h>

namespace BootConfig
{
    // Enumerations known to EnumTraits, by their names without regard to
    // case; no value, or a name of no enumerator, gives the default.
    template<typename T>
    class ParameterParser
    {
    public:
        T Parse(const char* value, T defaultValue) const
        {
            T result = defaultValue;
            if (value == nullptr || !EnumTraits::TryFromString<T>(value, true, result))
                return defaultValue;
            return result;
        }
    };

    // The value itself; a key without a value gives null, not the default.
    template<>
    class ParameterParser<const char*>
    {
    public:
        const char* Parse(const char* value, const char* defaultValue) const;
    };

    // No value, "", "true", "yes", "1", "on" give true; "false", "no", "0",
    // "off" give false (any case); other text gives the default.
    template<>
    class ParameterParser<bool>
    {
    public:
        bool Parse(const char* value, bool defaultValue) const;
    };

    // The number sscanf reads at the start (leading white space skipped,
    // the rest ignored); no value, or no number, gives the default.
    template<>
    class ParameterParser<unsigned int>
    {
    public:
        unsigned int Parse(const char* value, unsigned int defaultValue) const;
    };

    template<>
    class ParameterParser<int>
    {
    public:
        int Parse(const char* value, int defaultValue) const;
    };

    template<>
    class ParameterParser<unsigned long>
    {
    public:
        unsigned long Parse(const char* value, unsigned long defaultValue) const;
    };

    template<>
    class ParameterParser<long>
    {
    public:
        long Parse(const char* value, long defaultValue) const;
    };

    template<typename T>
    class ParameterData
    {
    public:
        // The name is kept, not copied.
        ParameterData(const char* name, T defaultValue)
            : m_Data(&GetGlobalConfig()), m_Name(name), m_DefaultValue(defaultValue)
        {
        }

        ParameterData(const Data& data, const char* name, T defaultValue)
            : m_Data(&data), m_Name(name), m_DefaultValue(defaultValue)
        {
        }

        T operator[](int index) const
        {
            if (!m_Data->HasKey(m_Name) || index < 0)
                return m_DefaultValue;
            // A key without values has "no value" at index 0 (true for a
            // flag); any other index past the last value gives the default.
            const size_t count = m_Data->GetValueCount(m_Name);
            if (size_t(index) >= count && !(count == 0 && index == 0))
                return m_DefaultValue;
            return m_Parser.Parse(m_Data->GetValue(m_Name, size_t(index)), m_DefaultValue);
        }

        operator T() const { return (*this)[0]; }

        size_t GetValueCount() const { return m_Data->GetValueCount(m_Name); }
        const char* GetName() const { return m_Name; }
        const T& GetDefaultValue() const { return m_DefaultValue; }

    private:
        const Data* m_Data; // not owned
        const char* m_Name;
        T m_DefaultValue;
        ParameterParser<T> m_Parser;
    };
}
