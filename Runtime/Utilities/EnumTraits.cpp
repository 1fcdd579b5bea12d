#include "Runtime/Utilities/EnumTraits.h"

#include "Runtime/Utilities/Word.h"

#include <string.h>

namespace
{
    const char kAnnotationMacro[] = "ENUM_ANNOTATION";

    bool IsIdentifierCharacter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    // The collector whose declaration is being evaluated on this thread;
    // declarations of different enums may be evaluated at once on others.
    thread_local EnumTraits::detail::ValueCollector* t_CurrentCollector = nullptr;

    // Copies the string literal at text (just after its opening quote) into
    // out, escapes resolved; returns the position after the closing quote.
    const char* CopyStringLiteral(const char* text, char*& out)
    {
        const char* c = text;
        while (*c != '\0' && *c != '"')
        {
            if (*c == '\\' && c[1] != '\0')
            {
                ++c;
                switch (*c)
                {
                    case 'n': *out++ = '\n'; break;
                    case 't': *out++ = '\t'; break;
                    default: *out++ = *c; break;
                }
                ++c;
            }
            else
            {
                *out++ = *c++;
            }
        }
        *out++ = '\0';
        return *c == '"' ? c + 1 : c;
    }
}

namespace EnumTraits
{
    const char* ReflectionInfo::GetNameForValue(int value) const
    {
        for (unsigned long i = 0; i < count; ++i)
        {
            if (values[i] == value)
                return names[i];
        }
        return nullptr;
    }

    namespace detail
    {
        void ParseDeclaration(const char* text, unsigned long count, char* storage, const char** names, const char** annotations)
        {
            char* out = storage;
            const char* c = text;
            for (unsigned long i = 0; i < count; ++i)
            {
                while (IsSpace(*c))
                    ++c;
                names[i] = out;
                while (IsIdentifierCharacter(*c))
                    *out++ = *c++;
                *out++ = '\0';
                annotations[i] = nullptr;

                // The rest of the element, up to its top-level comma.
                int depth = 0;
                while (*c != '\0' && !(*c == ',' && depth == 0))
                {
                    if (*c == '"')
                    {
                        char* ignored = out;
                        c = CopyStringLiteral(c + 1, ignored);
                        continue;
                    }
                    if (strncmp(c, kAnnotationMacro, sizeof(kAnnotationMacro) - 1) == 0 &&
                        (c == text || !IsIdentifierCharacter(c[-1])))
                    {
                        const char* open = c + sizeof(kAnnotationMacro) - 1;
                        while (IsSpace(*open))
                            ++open;
                        if (*open == '(')
                        {
                            const char* quote = open + 1;
                            while (IsSpace(*quote))
                                ++quote;
                            if (*quote == '"')
                            {
                                annotations[i] = out;
                                c = CopyStringLiteral(quote + 1, out);
                                // Past the call's closing bracket, so the depth stays as it was.
                                while (IsSpace(*c))
                                    ++c;
                                if (*c == ')')
                                    ++c;
                                continue;
                            }
                        }
                    }
                    if (*c == '(' || *c == '[' || *c == '{')
                        ++depth;
                    else if (*c == ')' || *c == ']' || *c == '}')
                        --depth;
                    ++c;
                }
                if (*c == ',')
                    ++c;
            }
        }

        ValueCollector::ValueCollector(int* values, unsigned long capacity)
            : m_Values(values)
            , m_Capacity(capacity)
            , m_Count(0)
            , m_Next(0)
            , m_Previous(t_CurrentCollector)
        {
            t_CurrentCollector = this;
        }

        ValueCollector::~ValueCollector()
        {
            t_CurrentCollector = m_Previous;
        }

        void ValueCollector::Add(int value)
        {
            if (m_Count < m_Capacity)
                m_Values[m_Count] = value;
            ++m_Count;
            m_Next = (long long)value + 1;
        }

        AutoValue::AutoValue()
            : value(t_CurrentCollector != nullptr ? int(t_CurrentCollector->m_Next) : 0)
        {
            if (t_CurrentCollector != nullptr)
                t_CurrentCollector->Add(value);
        }

        AutoValue::AutoValue(int initialValue)
            : value(initialValue)
        {
            if (t_CurrentCollector != nullptr)
                t_CurrentCollector->Add(value);
        }

        bool EqualNames(const char* a, const char* b, bool ignoreCase)
        {
            return ignoreCase ? StrICmp(a, b) == 0 : StrCmp(a, b) == 0;
        }

        bool IsSpace(char c)
        {
            return c == ' ' || (c >= '\t' && c <= '\r');
        }
    }
}
