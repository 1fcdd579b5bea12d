#include "Runtime/Testing/TestFilter.h"

#include "External/UnitTest++/src/Test.h"
#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/TestCategories.h"
#include "Runtime/Utilities/Word.h"

#include <string.h>

namespace
{
    char const kDisabledPrefix[] = "DISABLED_";
    char const kForcedRunPrefix[] = "RUN_";

    // Whether the text holds the part, letter case aside. Every test is
    // matched against the filters at every start, so the text is read in
    // place rather than copied lowercased.
    bool ContainsIgnoringCase(char const* text, core::string const& part)
    {
        return StrIStr(text, part.c_str()) != nullptr;
    }
}

TestFilter::TestFilter(std::vector<core::string> const& categories, std::vector<core::string> const& nameFilters)
    : m_ForcedRunOnly(false)
{
    SetCategories(categories);
    for (core::string const& nameFilter : nameFilters)
    {
        NameFilter filter;
        filter.whole = ToLower(nameFilter);
        const size_t dot = filter.whole.find('.');
        filter.qualified = dot != core::string::npos;
        if (filter.qualified)
        {
            filter.suitePart.assign(filter.whole.c_str(), dot);
            filter.testPart.assign(filter.whole.c_str() + dot + 1, filter.whole.size() - dot - 1);
        }
        m_NameFilters.push_back(filter);
    }
}

void TestFilter::AddCategory(core::string const& category)
{
    m_Categories.push_back(ToLower(category));
}

void TestFilter::SetCategories(std::vector<core::string> const& categories)
{
    m_Categories.clear();
    for (core::string const& category : categories)
        AddCategory(category);
}

bool TestFilter::IncludesCategory(core::string const& category) const
{
    return IncludesCategory(category.c_str());
}

bool TestFilter::IncludesCategory(char const* category) const
{
    if (m_Categories.empty())
        return true;
    for (core::string const& entry : m_Categories)
    {
        if (BeginsWithCaseInsensitive(category, entry.c_str()))
            return true;
    }
    return false;
}

bool TestFilter::HasValidCategory(UnitTest::Test const* test)
{
    return HasValidCategory(test->m_details);
}

bool TestFilter::HasValidCategory(UnitTest::TestDetails const& details)
{
    return details.category != nullptr && details.category[0] != '\0';
}

bool TestFilter::IsForcedRun(UnitTest::Test const* test)
{
    return IsForcedRun(test->m_details);
}

bool TestFilter::IsForcedRun(UnitTest::TestDetails const& details)
{
    return BeginsWith(details.suiteName, kForcedRunPrefix) || BeginsWith(details.testName, kForcedRunPrefix);
}

bool TestFilter::IsIgnored(UnitTest::Test const* test)
{
    using TestAttributes::BaseAttribute;
    if (BaseAttribute::HasAttribute(BaseAttribute::kKnownFailure, *test) || BaseAttribute::HasAttribute(BaseAttribute::kNotYetImplemented, *test))
        return true;
    TestAttributes::ConditionalIgnore const* const conditional =
        static_cast<TestAttributes::ConditionalIgnore const*>(BaseAttribute::GetAttribute(BaseAttribute::kConditionalIgnore, *test));
    if (conditional != nullptr && conditional->ShouldIgnore())
        return true;
    return BeginsWith(test->m_details.suiteName, kDisabledPrefix) ||
        BeginsWith(test->m_details.testName, kDisabledPrefix);
}

bool TestFilter::MatchesName(UnitTest::TestDetails const& details) const
{
    if (m_NameFilters.empty())
        return true;

    // Filters match the name as listed, with its unprintable bytes escaped.
    char const* name = details.testName;
    core::string escapedName(kMemTempAlloc);
    if (!IsPrintableASCII(name, strlen(name)))
    {
        escapedName = ConvertNonPrintableCharsToHex(name);
        name = escapedName.c_str();
    }
    char const* const suite = details.suiteName;
    for (NameFilter const& filter : m_NameFilters)
    {
        if (!filter.qualified)
        {
            if (ContainsIgnoringCase(suite, filter.whole) || ContainsIgnoringCase(name, filter.whole))
                return true;
            continue;
        }
        if (ContainsIgnoringCase(suite, filter.suitePart) && ContainsIgnoringCase(name, filter.testPart))
            return true;
    }
    return false;
}

bool TestFilter::Filter(UnitTest::Test const* test) const
{
    return Filter(test->m_details);
}

bool TestFilter::Filter(UnitTest::TestDetails const& details) const
{
    if (m_ForcedRunOnly && !IsForcedRun(details))
        return false;

    const char* const category = HasValidCategory(details) ? details.category : Testing::kUnitTestCategory;
    if (!IncludesCategory(category))
        return false;

    return MatchesName(details);
}

bool TestFilter::operator()(UnitTest::Test const* test)
{
    if (!Filter(test))
        return false;
    if (!IsIgnored(test))
        return HasValidCategory(test);

    using TestAttributes::BaseAttribute;
    DisabledTestInfo info(test->m_details);
    if (TestAttributes::KnownFailure const* const knownFailure =
            static_cast<TestAttributes::KnownFailure const*>(BaseAttribute::GetAttribute(BaseAttribute::kKnownFailure, *test)))
    {
        info.reason = DisabledTestInfo::kReasonKnownFailure;
        if (knownFailure->reason != nullptr)
            info.reasonText.assign(knownFailure->reason);
        info.caseNumber = knownFailure->issueNumber;
    }
    if (TestAttributes::NotYetImplemented const* const notYetImplemented =
            static_cast<TestAttributes::NotYetImplemented const*>(BaseAttribute::GetAttribute(BaseAttribute::kNotYetImplemented, *test)))
    {
        info.reason = DisabledTestInfo::kReasonNotYetImplemented;
        if (notYetImplemented->reason != nullptr)
            info.reasonText.assign(notYetImplemented->reason);
    }
    if (TestAttributes::ConditionalIgnore const* const conditional =
            static_cast<TestAttributes::ConditionalIgnore const*>(BaseAttribute::GetAttribute(BaseAttribute::kConditionalIgnore, *test)))
    {
        if (conditional->ShouldIgnore())
        {
            info.reason = DisabledTestInfo::kReasonConditionalIgnore;
            if (conditional->reason != nullptr)
                info.reasonText.assign(conditional->reason);
        }
    }
    m_IgnoredTests.push_back(info);
    return false;
}
