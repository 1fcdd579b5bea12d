#include "Runtime/Testing/TestFilter.h"

#include "External/UnitTest++/src/Test.h"
#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/TestCategories.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    char const kDisabledPrefix[] = "DISABLED_";
    char const kForcedRunPrefix[] = "RUN_";

    bool Contains(core::string const& text, core::string const& part)
    {
        return text.find(part) != core::string::npos;
    }
}

TestFilter::TestFilter(std::vector<core::string> const& categories, std::vector<core::string> const& nameFilters)
    : m_ForcedRunOnly(false)
{
    SetCategories(categories);
    for (core::string const& nameFilter : nameFilters)
        m_NameFilters.push_back(ToLower(nameFilter));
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
    if (m_Categories.empty())
        return true;
    for (core::string const& entry : m_Categories)
    {
        if (BeginsWithCaseInsensitive(category.c_str(), entry.c_str()))
            return true;
    }
    return false;
}

bool TestFilter::HasValidCategory(UnitTest::Test const* test)
{
    return test->m_details.category != nullptr && test->m_details.category[0] != '\0';
}

bool TestFilter::IsForcedRun(UnitTest::Test const* test)
{
    return BeginsWith(test->m_details.suiteName, kForcedRunPrefix) ||
        BeginsWith(test->m_details.testName, kForcedRunPrefix);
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

bool TestFilter::MatchesName(UnitTest::Test const* test) const
{
    if (m_NameFilters.empty())
        return true;

    const core::string name = ToLower(ConvertNonPrintableCharsToHex(test->m_details.testName));
    const core::string suite = ToLower(core::string(test->m_details.suiteName, kMemTempAlloc));
    for (core::string const& nameFilter : m_NameFilters)
    {
        const size_t dot = nameFilter.find('.');
        if (dot == core::string::npos)
        {
            if (Contains(suite, nameFilter) || Contains(name, nameFilter))
                return true;
            continue;
        }
        const core::string suitePart(nameFilter.c_str(), dot, kMemTempAlloc);
        const core::string testPart(nameFilter.c_str() + dot + 1, nameFilter.size() - dot - 1, kMemTempAlloc);
        if ((suitePart.empty() || Contains(suite, suitePart)) && (testPart.empty() || Contains(name, testPart)))
            return true;
    }
    return false;
}

bool TestFilter::Filter(UnitTest::Test const* test) const
{
    if (m_ForcedRunOnly && !IsForcedRun(test))
        return false;

    const char* const category = HasValidCategory(test) ? test->m_details.category : Testing::kUnitTestCategory;
    if (!IncludesCategory(core::string(category, kMemTempAlloc)))
        return false;

    return MatchesName(test);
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
