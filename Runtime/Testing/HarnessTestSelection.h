#pragma once
// Which registered tests the test executable lists and runs: by category
// prefix, by name filter and by source folder.

#include <string>
#include <vector>

namespace UnitTest { class Test; }

class HarnessTestSelection
{
public:
    // Name filters are matched without regard to case. A filter without "."
    // matches a substring of the suite or test name; "Suite.Test" needs both
    // parts (an empty part matches anything). The source prefix, when not
    // empty, keeps only tests whose file starts with it ("./Runtime/Core/").
    HarnessTestSelection(const std::vector<std::string>& nameFilters, const std::string& sourcePrefix);

    // Aims the selection at one category; matched as a case-insensitive prefix
    // of the test's category ("int" includes "Integration").
    void SetCategory(const std::string& category);

    // Selection by category, name and source only.
    bool Filter(const UnitTest::Test& test) const;
    // The selection used to list and run: also refuses tests without a
    // category (they run as failing stand-ins instead) and disabled tests.
    bool Accepts(const UnitTest::Test& test) const;

    static bool HasValidCategory(const UnitTest::Test& test);
    static bool IsDisabled(const UnitTest::Test& test);
    static std::string ToLower(const std::string& text);

private:
    bool MatchesName(const UnitTest::Test& test) const;

    std::vector<std::string> m_NameFilters;
    std::string m_SourcePrefix;
    std::string m_Category;
};
