#pragma once
// Enum reflection. A reflectable enum is declared as
//
//     REFLECTABLE_ENUM(Fruit, Apple, Pear = 4, Plum ENUM_ANNOTATION("Stone fruit"));
//     REFLECTABLE_FLAGS_ENUM(Access, None = 0, Read = 1, Write = 2, ReadWrite = Read | Write);
//
// which makes a struct Fruit holding one value of its nested enumeration
// Fruit::ActualEnumType (enumerators are written Fruit::Apple), with static
// tables Names(), Values() and Annotations() in declaration order. A flags
// enum also gets the bitwise operators. A plain enumeration can take part by
// specialising the six basic operations (Count, GetNames, GetValues,
// IsFlags, ToInt, FromIntUnchecked); everything else is built on them.
// ToInt and FromIntUnchecked work on any enumeration.

#include "Runtime/Core/Containers/String.h"

#include <stddef.h>
#include <type_traits>

// Expands to nothing: its argument is read from the declaration's text.
#define ENUM_ANNOTATION(text)

namespace EnumTraits
{
    struct ReflectionInfo
    {
        unsigned long count;
        const char* const* names;
        const int* values;
        const char* const* annotations; // null entries where none was given
        bool isFlags;

        // The name of the first entry with the value; null when undeclared.
        const char* GetNameForValue(int value) const;
    };

    namespace detail
    {
        // Enumerators in a declaration's text: the commas outside brackets
        // and string literals, plus one.
        constexpr unsigned long CountEnumerators(const char* text)
        {
            unsigned long count = 1;
            int depth = 0;
            bool inString = false;
            for (const char* c = text; *c != '\0'; ++c)
            {
                if (inString)
                {
                    if (*c == '\\' && c[1] != '\0')
                        ++c;
                    else if (*c == '"')
                        inString = false;
                }
                else if (*c == '"')
                    inString = true;
                else if (*c == '(' || *c == '[' || *c == '{')
                    ++depth;
                else if (*c == ')' || *c == ']' || *c == '}')
                    --depth;
                else if (*c == ',' && depth == 0)
                    ++count;
            }
            return count;
        }

        // Splits the declaration's text into bare names and annotations,
        // written into storage (as large as the text) and the two tables.
        void ParseDeclaration(const char* text, unsigned long count, char* storage, const char** names, const char** annotations);

        // The names and annotations of one declaration, built on first use.
        template<unsigned long Count, size_t TextSize>
        struct DeclarationTables
        {
            explicit DeclarationTables(const char* text) { ParseDeclaration(text, Count, storage, names, annotations); }

            char storage[TextSize];
            const char* names[Count];
            const char* annotations[Count];
        };

        // Collects the values of a declaration: its enumerators are declared
        // again as AutoValue variables, in order, which take an enum's
        // numbering (an initializer, else the previous value plus one).
        class ValueCollector
        {
        public:
            ValueCollector(int* values, unsigned long capacity);
            ~ValueCollector();

            ValueCollector(const ValueCollector&) = delete;
            ValueCollector& operator=(const ValueCollector&) = delete;

        private:
            friend struct AutoValue;
            void Add(int value);

            int* m_Values;
            unsigned long m_Capacity;
            unsigned long m_Count;
            long long m_Next;
            ValueCollector* m_Previous;
        };

        struct AutoValue
        {
            AutoValue();
            AutoValue(int value);
            operator int() const { return value; }

            int value;
        };

        template<unsigned long Count>
        struct ValueTable
        {
            int values[Count];
        };

        template<typename T, typename = void>
        struct HasActualEnumType : std::false_type
        {
        };

        template<typename T>
        struct HasActualEnumType<T, std::void_t<typename T::ActualEnumType> > : std::true_type
        {
        };

        template<typename T, typename = void>
        struct HasAnnotations : std::false_type
        {
        };

        template<typename T>
        struct HasAnnotations<T, std::void_t<decltype(T::Annotations())> > : std::true_type
        {
        };

        bool EqualNames(const char* a, const char* b, bool ignoreCase);
        bool IsSpace(char c);
    }

    // The six basic operations.
    template<typename T>
    unsigned long Count()
    {
        return T::kEnumCount;
    }

    template<typename T>
    const char* const* GetNames()
    {
        return T::Names();
    }

    template<typename T>
    const int* GetValues()
    {
        return T::Values();
    }

    template<typename T>
    bool IsFlags()
    {
        return T::kIsFlags;
    }

    template<typename T>
    int ToInt(T value)
    {
        return static_cast<int>(value);
    }

    template<typename T>
    T FromIntUnchecked(int value)
    {
        if constexpr (std::is_enum<T>::value)
            return static_cast<T>(value);
        else
            return T(static_cast<typename T::ActualEnumType>(value));
    }

    // Built on the basic operations.
    template<typename T>
    bool TryFromInt(int value, T& out)
    {
        const int* const values = GetValues<T>();
        for (unsigned long i = 0; i < Count<T>(); ++i)
        {
            if (values[i] == value)
            {
                out = FromIntUnchecked<T>(value);
                return true;
            }
        }
        return false;
    }

    // An undeclared integer gives the value 0.
    template<typename T>
    T FromInt(int value)
    {
        T result = FromIntUnchecked<T>(0);
        TryFromInt<T>(value, result);
        return result;
    }

    // Flags: every combination of declared bits, 0 included.
    template<typename T>
    bool IsValidValue(int value)
    {
        const int* const values = GetValues<T>();
        if (IsFlags<T>())
        {
            unsigned int rest = unsigned(value);
            for (unsigned long i = 0; i < Count<T>(); ++i)
                rest &= ~unsigned(values[i]);
            return rest == 0;
        }
        for (unsigned long i = 0; i < Count<T>(); ++i)
        {
            if (values[i] == value)
                return true;
        }
        return false;
    }

    template<typename T>
    bool IsValidName(const char* name, bool ignoreCase = true)
    {
        const char* const* const names = GetNames<T>();
        for (unsigned long i = 0; i < Count<T>(); ++i)
        {
            if (detail::EqualNames(names[i], name, ignoreCase))
                return true;
        }
        return false;
    }

    // A flags enum also reads comma-separated names ("Read, Write"); white
    // space around the commas is allowed, not before the first name or after
    // the last. On failure out is left as it was, except that a list whose
    // rest fails keeps the first name's value.
    template<typename T>
    bool TryFromString(const char* name, bool ignoreCase, T& out)
    {
        if (name == nullptr)
            return false;
        const char* comma = nullptr;
        if (IsFlags<T>())
        {
            for (const char* c = name; *c != '\0'; ++c)
            {
                if (*c == ',')
                {
                    comma = c;
                    break;
                }
            }
        }

        if (comma != nullptr)
        {
            const char* segmentEnd = comma;
            while (segmentEnd > name && detail::IsSpace(segmentEnd[-1]))
                --segmentEnd;
            if (segmentEnd == name)
                return false;
            core::string segment(name, size_t(segmentEnd - name), kMemTempAlloc);
            if (!TryFromString<T>(segment.c_str(), ignoreCase, out))
                return false;
            const char* rest = comma + 1;
            while (detail::IsSpace(*rest))
                ++rest;
            if (*rest == '\0')
                return true;
            T restValue = FromIntUnchecked<T>(0);
            if (!TryFromString<T>(rest, ignoreCase, restValue))
                return false;
            out = FromIntUnchecked<T>(ToInt<T>(out) | ToInt<T>(restValue));
            return true;
        }

        const char* const* const names = GetNames<T>();
        for (unsigned long i = 0; i < Count<T>(); ++i)
        {
            if (detail::EqualNames(names[i], name, ignoreCase))
            {
                out = FromIntUnchecked<T>(GetValues<T>()[i]);
                return true;
            }
        }
        return false;
    }

    // Unparsable text gives the value 0.
    template<typename T>
    T FromString(const char* name, bool ignoreCase = true)
    {
        T result = FromIntUnchecked<T>(0);
        TryFromString<T>(name, ignoreCase, result);
        return result;
    }

    // Plain enums: the first matching name, else "<UNKNOWN>". Flags: the
    // names joined by ", " in declaration order; an entry equal to the whole
    // value stands alone, a later name wins over an earlier one of the same
    // value and a composite entry hides the flags inside it.
    template<typename T>
    core::string ToString(T value)
    {
        const int number = ToInt<T>(value);
        const char* const* const names = GetNames<T>();
        const int* const values = GetValues<T>();
        const unsigned long count = Count<T>();
        if (!IsFlags<T>())
        {
            for (unsigned long i = 0; i < count; ++i)
            {
                if (values[i] == number)
                    return core::string(names[i], kMemString);
            }
            return core::string("<UNKNOWN>", kMemString);
        }

        core::string result(kMemString);
        unsigned int covered = 0;
        for (unsigned long i = count; i-- > 0;)
        {
            const unsigned int entry = unsigned(values[i]);
            if (values[i] == number)
                return core::string(names[i], kMemString);
            if (entry != 0 && (entry & ~(unsigned(number) & ~covered)) == 0)
            {
                core::string joined(names[i], kMemString);
                if (!result.empty())
                {
                    joined += ", ";
                    joined += result;
                }
                result = joined;
                covered |= entry;
            }
        }
        return result;
    }

    // One record per type, filled on first use.
    template<typename T>
    const ReflectionInfo& GetReflectionInfo()
    {
        static const ReflectionInfo info = [] {
            ReflectionInfo result;
            result.count = Count<T>();
            result.names = GetNames<T>();
            result.values = GetValues<T>();
            if constexpr (detail::HasAnnotations<T>::value)
                result.annotations = T::Annotations();
            else
                result.annotations = nullptr;
            result.isFlags = IsFlags<T>();
            return result;
        }();
        return info;
    }
}

#define OZMAR_IMPL_REFLECTABLE_ENUM_STRUCT(Name, IsFlagsValue, ExtraMembers, DeclarationText, ...)                                             \
    struct Name                                                                                                              \
    {                                                                                                                        \
        enum ActualEnumType : int                                                                                            \
        {                                                                                                                    \
            __VA_ARGS__                                                                                                      \
        };                                                                                                                   \
        ActualEnumType value;                                                                                                \
                                                                                                                             \
        Name() : value(ActualEnumType(0)) {}                                                                                 \
        Name(ActualEnumType v) : value(v) {}                                                                                 \
        operator ActualEnumType() const { return value; }                                                                    \
                                                                                                                             \
        static constexpr bool kIsFlags = IsFlagsValue;                                                                       \
        static constexpr unsigned long kEnumCount = ::EnumTraits::detail::CountEnumerators(DeclarationText);                   \
        static const char* GetEnumName() { return #Name; }                                                                   \
        static const char* const* Names() { return Declaration().names; }                                                   \
        static const char* const* Annotations() { return Declaration().annotations; }                                       \
        static const int* Values()                                                                                           \
        {                                                                                                                    \
            static const ::EnumTraits::detail::ValueTable<kEnumCount> table = [] {                                           \
                ::EnumTraits::detail::ValueTable<kEnumCount> result{};                                                       \
                ::EnumTraits::detail::ValueCollector collector(result.values, kEnumCount);                                  \
                /* The variables exist for their constructors. */                                                           \
                {                                                                                                            \
                    [[maybe_unused]] ::EnumTraits::detail::AutoValue __VA_ARGS__;                                            \
                }                                                                                                            \
                return result;                                                                                               \
            }();                                                                                                             \
            return table.values;                                                                                             \
        }                                                                                                                    \
        ExtraMembers                                                                                                         \
                                                                                                                             \
    private:                                                                                                                 \
        static const ::EnumTraits::detail::DeclarationTables<kEnumCount, sizeof(DeclarationText)>& Declaration()                \
        {                                                                                                                    \
            static const ::EnumTraits::detail::DeclarationTables<kEnumCount, sizeof(DeclarationText)> tables(DeclarationText);      \
            return tables;                                                                                                   \
        }                                                                                                                    \
    }

// The bitwise operators of a flags enum, as friends so that they are found
// for the enumerators and the struct, also inside another type.
#define OZMAR_IMPL_REFLECTABLE_ENUM_FLAG_OPERATORS                                                                           \
    friend constexpr ActualEnumType operator|(ActualEnumType a, ActualEnumType b) { return ActualEnumType(int(a) | int(b)); } \
    friend constexpr ActualEnumType operator&(ActualEnumType a, ActualEnumType b) { return ActualEnumType(int(a) & int(b)); } \
    friend constexpr ActualEnumType operator^(ActualEnumType a, ActualEnumType b) { return ActualEnumType(int(a) ^ int(b)); } \
    friend constexpr ActualEnumType operator~(ActualEnumType a) { return ActualEnumType(~int(a)); }                          \
    friend ActualEnumType& operator|=(ActualEnumType& a, ActualEnumType b) { return a = a | b; }                               \
    friend ActualEnumType& operator&=(ActualEnumType& a, ActualEnumType b) { return a = a & b; }                               \
    friend ActualEnumType& operator^=(ActualEnumType& a, ActualEnumType b) { return a = a ^ b; }                               \
    friend ThisEnum& operator|=(ThisEnum& a, ActualEnumType b)                                                               \
    {                                                                                                                        \
        a.value = a.value | b;                                                                                               \
        return a;                                                                                                            \
    }                                                                                                                        \
    friend ThisEnum& operator&=(ThisEnum& a, ActualEnumType b)                                                               \
    {                                                                                                                        \
        a.value = a.value & b;                                                                                               \
        return a;                                                                                                            \
    }                                                                                                                        \
    friend ThisEnum& operator^=(ThisEnum& a, ActualEnumType b)                                                               \
    {                                                                                                                        \
        a.value = a.value ^ b;                                                                                               \
        return a;                                                                                                            \
    }

// The text is taken here, before ENUM_ANNOTATION expands to nothing.
#define REFLECTABLE_ENUM(Name, ...) OZMAR_IMPL_REFLECTABLE_ENUM_STRUCT(Name, false, , #__VA_ARGS__, __VA_ARGS__)
#define REFLECTABLE_FLAGS_ENUM(Name, ...) \
    OZMAR_IMPL_REFLECTABLE_ENUM_STRUCT(Name, true, typedef Name ThisEnum; OZMAR_IMPL_REFLECTABLE_ENUM_FLAG_OPERATORS, #__VA_ARGS__, __VA_ARGS__)
