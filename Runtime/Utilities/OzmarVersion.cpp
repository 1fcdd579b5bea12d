#include "Runtime/Utilities/OzmarVersion.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/BuildIdentity.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

namespace
{
    void ReportUnexpected(const char* expected, char found)
    {
        char message[160];
        snprintf(message, sizeof(message), "Invalid version provided - %s or end of string expected, got %c", expected, found);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }

    bool IsDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // Reads a run of digits into value; false when there is none.
    bool ReadNumber(const char*& text, int32_t& value)
    {
        if (!IsDigit(*text))
            return false;
        int64_t number = 0;
        for (; IsDigit(*text); ++text)
        {
            number = number * 10 + (*text - '0');
            if (number > INT_MAX)
                number = INT_MAX;
        }
        value = int32_t(number);
        return true;
    }

    // The version part of the build's "version (revision)".
    const char* BuildVersionText(char* buffer, size_t size)
    {
        const char* full = GetOzmarBuildFullVersion();
        size_t length = 0;
        while (full[length] != '\0' && full[length] != ' ' && length + 1 < size)
        {
            buffer[length] = full[length];
            ++length;
        }
        buffer[length] = '\0';
        return buffer;
    }

    OzmarVersion CurrentVersion()
    {
        char buffer[64];
        return OzmarVersion(BuildVersionText(buffer, sizeof(buffer)));
    }
}

const OzmarVersion OzmarVersion::kCurrentVersion = CurrentVersion();

OzmarVersion::OzmarVersion(const char* text)
    : m_Major(0)
    , m_Minor(0)
    , m_Revision(0)
    , m_ReleaseType(0)
    , m_Build(0)
{
    Parse(text != nullptr ? text : "");
}

void OzmarVersion::Parse(const char* c)
{
    if (!ReadNumber(c, m_Major) && *c != '\0')
        return ReportUnexpected("number digit(0 - 9)", *c);

    int32_t* const dottedFields[2] = { &m_Minor, &m_Revision };
    for (int32_t* field : dottedFields)
    {
        if (*c == '\0')
        {
            m_ReleaseType = kFinal;
            return;
        }
        if (*c != '.')
            return ReportUnexpected("separator (.)", *c);
        ++c;
        if (!ReadNumber(c, *field) && *c != '\0')
            return ReportUnexpected("number digit(0 - 9)", *c);
    }

    switch (*c)
    {
        case '\0':
            m_ReleaseType = kFinal;
            return;
        case 'a': case 'A': m_ReleaseType = kAlpha; break;
        case 'b': case 'B': m_ReleaseType = kBeta; break;
        case 'f': case 'F': m_ReleaseType = kFinal; break;
        case 'p': case 'P': m_ReleaseType = kPatch; break;
        case 'x': case 'X':
            // An experimental version has no build number.
            m_ReleaseType = kExperimental;
            return;
        default:
            return ReportUnexpected("release type(a|b|f|p|x)", *c);
    }
    ++c;

    if (!ReadNumber(c, m_Build) && *c != '\0')
        return ReportUnexpected("number digit(0 - 9)", *c);
}

int OzmarVersion::Compare(const OzmarVersion& a, const OzmarVersion& b)
{
    const int32_t left[5] = { a.m_Major, a.m_Minor, a.m_Revision, a.m_ReleaseType, a.m_Build };
    const int32_t right[5] = { b.m_Major, b.m_Minor, b.m_Revision, b.m_ReleaseType, b.m_Build };
    for (int i = 0; i < 5; ++i)
    {
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}
