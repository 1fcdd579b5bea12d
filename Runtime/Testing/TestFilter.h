#pragma once
// Which registered tests a run lists and runs: by category (the test's
// category against prefixes) and by name (suite and test name against the
// command line's name filters), both without regard to letter case. The
// selection operator also skips ignored tests, recording each one it would
// otherwise have selected, and refuses tests without a category.
//
// A name filter without "." matches a part of the suite or the test name;
// "Suite.Test" needs both parts, an empty part matching anything: "math",
// "Vector.", ".Normalize", "Vector.Normal".

#include "External/UnitTest++/src/TestDetails.h"
#include "Runtime/Core/Containers/String.h"

#include <vector>

namespace UnitTest
{
    class Test;
}

// One ignored test, for the report after a category run.
struct DisabledTestInfo
{
    enum Reason
    {
        kReasonNone = 0, // "DISABLED_" name prefix only
        kReasonKnownFailure = 1,
        kReasonNotYetImplemented = 2,
        kReasonConditionalIgnore = 3
    };

    explicit DisabledTestInfo(UnitTest::TestDetails const& details_)
        : details(details_)
        , reason(kReasonNone)
        , reasonText(kMemString)
        , caseNumber(0)
    {
    }

    // Its texts are the test's own static texts, not copies.
    UnitTest::TestDetails details;
    int reason;
    core::string reasonText;
    // The known-failure attribute's issue number, else 0.
    int caseNumber;
};

class TestFilter
{
public:
    // Both lists are kept lowercased; an empty list selects everything.
    TestFilter(std::vector<core::string> const& categories, std::vector<core::string> const& nameFilters);

    void AddCategory(core::string const& category);
    void ClearCategories() { m_Categories.clear(); }
    void SetCategories(std::vector<core::string> const& categories);

    // Whether the category begins, ignoring case, with a listed entry
    // ("int" includes "Integration").
    bool IncludesCategory(core::string const& category) const;
    bool IncludesCategory(char const* category) const;

    // Selection by category and name only; a test without a category counts as "Unit".
    bool Filter(UnitTest::Test const* test) const;
    // The same from what identifies a test, without a test object.
    bool Filter(UnitTest::TestDetails const& details) const;
    // The selection used to list and run: selected, not ignored (recorded
    // instead) and with a category.
    bool operator()(UnitTest::Test const* test);

    static bool HasValidCategory(UnitTest::Test const* test);
    static bool HasValidCategory(UnitTest::TestDetails const& details);
    // The suite or the test name begins with "RUN_".
    static bool IsForcedRun(UnitTest::Test const* test);
    static bool IsForcedRun(UnitTest::TestDetails const& details);
    // A known-failure or not-yet-implemented attribute, a conditional ignore
    // whose predicate says so, or a suite or test name beginning with "DISABLED_".
    static bool IsIgnored(UnitTest::Test const* test);

    std::vector<DisabledTestInfo>& GetIgnoredTests() { return m_IgnoredTests; }
    void ClearIgnoredTests() { m_IgnoredTests.clear(); }

    // Off after construction; when on, only forced-run tests pass Filter.
    void SetForcedRunOnly(bool forcedRunOnly) { m_ForcedRunOnly = forcedRunOnly; }

private:
    // A name filter, lowercased, split once at its first "." when it has one.
    struct NameFilter
    {
        bool qualified;
        core::string whole;
        core::string suitePart;
        core::string testPart;
    };

    bool MatchesName(UnitTest::TestDetails const& details) const;

    std::vector<core::string> m_Categories;
    std::vector<NameFilter> m_NameFilters;
    bool m_ForcedRunOnly;
    std::vector<DisabledTestInfo> m_IgnoredTests;
};
