#pragma once
// Test support: registers one test per case of a one-argument test body,
// named "Test(Case)" and in the order the cases are given, the way the
// framework's parametric tests name their instances.

#include "Runtime/Testing/Testing.h"

#include <initializer_list>
#include <string>
#include <vector>

template<typename Argument>
class CaseTestRegistration
{
public:
    typedef void (*Body)(Argument argument);

    struct Case
    {
        const char* name;
        Argument argument;
    };

    // A static object in the suite's scope; its entries must outlive the tests.
    CaseTestRegistration(const char* testName, const char* suiteName, const char* category, const char* file, int line, Body body,
        std::initializer_list<Case> cases)
        : m_SuiteName(suiteName)
        , m_Category(category)
        , m_File(file)
        , m_Line(line)
        , m_Body(body)
    {
        m_Entries.reserve(cases.size());
        for (const Case& testCase : cases)
            m_Entries.push_back(Entry{ std::string(testName) + "(" + testCase.name + ")", testCase.argument, this, UnitTest::TestFactory() });
        // Addresses are final once every entry is in.
        for (Entry& entry : m_Entries)
        {
            entry.factory = UnitTest::TestFactory{ &Create, &entry, nullptr };
            UnitTest::Test::GetTestList().AddTestFactory(&entry.factory);
        }
    }

    CaseTestRegistration(const CaseTestRegistration&) = delete;
    CaseTestRegistration& operator=(const CaseTestRegistration&) = delete;

private:
    struct Entry
    {
        std::string name;
        Argument argument;
        CaseTestRegistration* owner;
        UnitTest::TestFactory factory;
    };

    class CaseTest : public UnitTest::Test
    {
    public:
        CaseTest(const Entry& entry)
            : UnitTest::Test(entry.name.c_str(), entry.owner->m_SuiteName, entry.owner->m_Category, entry.owner->m_File, entry.owner->m_Line)
            , m_Entry(entry)
        {
        }

    private:
        void RunImpl() const override { m_Entry.owner->m_Body(m_Entry.argument); }

        const Entry& m_Entry;
    };

    static UnitTest::Test* Create(void* userParam) { return new CaseTest(*static_cast<const Entry*>(userParam)); }

    const char* m_SuiteName;
    const char* m_Category;
    const char* m_File;
    int m_Line;
    Body m_Body;
    std::vector<Entry> m_Entries;
};
