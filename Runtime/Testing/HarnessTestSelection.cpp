#include "Runtime/Testing/HarnessTestSelection.h"

#include "External/UnitTest++/src/UnitTest++.h"
#include "Runtime/Testing/TestCategories.h"

#include <ctype.h>
#include <string.h>
#include <strings.h>

namespace
{
    bool BeginsWith(const char* text, const char* prefix)
    {
        return strncmp(text, prefix, strlen(prefix)) == 0;
    }

    bool Contains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }
}

HarnessTestSelection::HarnessTestSelection(const std::vector<std::string>& nameFilters, const std::string& sourcePrefix)
    : m_SourcePrefix(sourcePrefix)
{
    for (const std::string& filter : nameFilters)
        m_NameFilters.push_back(ToLower(filter));
}

void HarnessTestSelection::SetCategory(const std::string& category)
{
    m_Category = ToLower(category);
}

std::string HarnessTestSelection::ToLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool HarnessTestSelection::HasValidCategory(const UnitTest::Test& test)
{
    return test.m_details.category != nullptr && test.m_details.category[0] != '\0';
}

bool HarnessTestSelection::IsDisabled(const UnitTest::Test& test)
{
    return BeginsWith(test.m_details.suiteName, "DISABLED_") || BeginsWith(test.m_details.testName, "DISABLED_");
}

bool HarnessTestSelection::MatchesName(const UnitTest::Test& test) const
{
    if (m_NameFilters.empty())
        return true;

    const std::string suite = ToLower(test.m_details.suiteName);
    const std::string name = ToLower(test.m_details.testName);
    for (const std::string& filter : m_NameFilters)
    {
        const size_t dot = filter.find('.');
        if (dot == std::string::npos)
        {
            if (Contains(suite, filter) || Contains(name, filter))
                return true;
            continue;
        }
        const std::string suitePart = filter.substr(0, dot);
        const std::string testPart = filter.substr(dot + 1);
        if ((suitePart.empty() || Contains(suite, suitePart)) && (testPart.empty() || Contains(name, testPart)))
            return true;
    }
    return false;
}

bool HarnessTestSelection::Filter(const UnitTest::Test& test) const
{
    if (!m_SourcePrefix.empty() && !BeginsWith(test.m_details.filename, m_SourcePrefix.c_str()))
        return false;

    const char* category = HasValidCategory(test) ? test.m_details.category : Testing::kUnitTestCategory;
    if (!m_Category.empty() && strncasecmp(category, m_Category.c_str(), m_Category.size()) != 0)
        return false;

    return MatchesName(test);
}

bool HarnessTestSelection::Accepts(const UnitTest::Test& test) const
{
    return Filter(test) && !IsDisabled(test) && HasValidCategory(test);
}
