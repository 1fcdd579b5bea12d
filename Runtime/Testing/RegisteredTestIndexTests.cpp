#include "Runtime/Testing/RegisteredTestIndex.h"

#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>
#include <vector>

UNIT_TEST_SUITE(RegisteredTestIndex)
{
    // Factories whose tests are named by their user parameter; every test
    // made is counted, so a test can tell which walks created test objects.
    struct MadeTests
    {
        std::vector<std::string> names;
    };
    MadeTests* gMadeTests = nullptr;

    UnitTest::Test* MakeNamedTest(void* userParam)
    {
        const char* const name = static_cast<const char*>(userParam);
        if (gMadeTests != nullptr)
            gMadeTests->names.push_back(name);
        return new UnitTest::Test(name, strcmp(name, "Other") == 0 ? "OtherSuite" : "Suite", "Unit", "Folder/File.cpp", 7);
    }

    UnitTest::Test* MakeNoTest(void*)
    {
        return nullptr;
    }

    struct IndexFixture
    {
        IndexFixture()
        {
            gMadeTests = &made;
        }

        ~IndexFixture()
        {
            gMadeTests = nullptr;
            list.CleanupProcedurallyGeneratedTests();
        }

        void AddFactory(UnitTest::TestFactory& factory, const char* name)
        {
            factory = UnitTest::TestFactory{ &MakeNamedTest, const_cast<char*>(name), nullptr };
            list.AddTestFactory(&factory);
        }

        std::vector<std::string> Names(const std::vector<Testing::RegisteredFactoryTest>& entries)
        {
            std::vector<std::string> names;
            for (const Testing::RegisteredFactoryTest& entry : entries)
                names.push_back(entry.details.testName);
            return names;
        }

        MadeTests made;
        UnitTest::TestList list;
        UnitTest::TestFactory first, second, third, fourth;
        UnitTest::TestFactory makesNone = { &MakeNoTest, nullptr, nullptr };
    };

    TEST_FIXTURE(IndexFixture, GetFactoryTests_KeepsChainOrderAndDetails_WithoutFactoriesThatMakeNoTest)
    {
        AddFactory(first, "A");
        list.AddTestFactory(&makesNone);
        AddFactory(second, "Other");
        Testing::RegisteredTestIndex index(list);

        const std::vector<Testing::RegisteredFactoryTest>& entries = index.GetFactoryTests();
        CHECK_EQUAL(2u, entries.size());
        CHECK(Names(entries) == std::vector<std::string>({ "A", "Other" }));
        CHECK(entries[0].factory == &first);
        CHECK(entries[1].factory == &second);
        CHECK_EQUAL("OtherSuite", entries[1].details.suiteName);
        CHECK_EQUAL("Unit", entries[1].details.category);
        CHECK_EQUAL("Folder/File.cpp", entries[1].details.filename);
        CHECK_EQUAL(7, entries[1].details.lineNumber);
        // The attribute list died with the test the details were read from.
        CHECK(entries[1].details.attributes == nullptr);
    }

    TEST_FIXTURE(IndexFixture, GetFactoryTests_AfterFactoriesAreAppended_CreatesOnlyTheNewTests)
    {
        AddFactory(first, "A");
        Testing::RegisteredTestIndex index(list);
        index.GetFactoryTests();
        index.GetFactoryTests();
        AddFactory(second, "B");
        list.AddTestFactory(&makesNone);
        AddFactory(third, "C");

        CHECK(Names(index.GetFactoryTests()) == std::vector<std::string>({ "A", "B", "C" }));
        CHECK(Names(index.GetFactoryTests()) == std::vector<std::string>({ "A", "B", "C" }));
        CHECK(made.names == std::vector<std::string>({ "A", "B", "C" }));
    }

    TEST_FIXTURE(IndexFixture, ForEachTestDetails_VisitsFactoryTestsThenGeneratedTests_CreatingNoTestAfterTheIndex)
    {
        AddFactory(first, "A");
        list.AddTestFactory(&makesNone);
        AddFactory(second, "B");
        list.AddProcedurallyGeneratedTest(new UnitTest::Test("Generated", "Suite", "Unit", "File.cpp", 1));
        Testing::RegisteredTestIndex index(list);
        index.GetFactoryTests();
        made.names.clear();

        std::vector<std::string> visited;
        index.ForEachTestDetails([&](const UnitTest::TestDetails& details) { visited.push_back(details.testName); });

        CHECK(visited == std::vector<std::string>({ "A", "B", "Generated" }));
        CHECK(made.names.empty());
    }

    TEST_FIXTURE(IndexFixture, ForEachTestWhere_CreatesOnlyAcceptedFactoryTests_ThenVisitsAcceptedGeneratedTests)
    {
        AddFactory(first, "A");
        AddFactory(second, "Other");
        AddFactory(third, "B");
        list.AddProcedurallyGeneratedTest(new UnitTest::Test("GeneratedA", "Suite", "Unit", "File.cpp", 1));
        list.AddProcedurallyGeneratedTest(new UnitTest::Test("GeneratedOther", "OtherSuite", "Unit", "File.cpp", 2));
        Testing::RegisteredTestIndex index(list);
        index.GetFactoryTests();
        made.names.clear();

        std::vector<std::string> visited;
        index.ForEachTestWhere(
            [](const UnitTest::TestDetails& details) { return strcmp(details.suiteName, "Suite") == 0; },
            [&](const UnitTest::Test& test) { visited.push_back(test.m_details.testName); });

        CHECK(visited == std::vector<std::string>({ "A", "B", "GeneratedA" }));
        CHECK(made.names == std::vector<std::string>({ "A", "B" }));
    }

    TEST_FIXTURE(IndexFixture, Selection_HoldsAcceptedFactoriesThenTheIndexedListsGeneratedTests_LeavingThatListAsItWas)
    {
        AddFactory(first, "A");
        AddFactory(second, "Other");
        AddFactory(third, "B");
        UnitTest::Test* const generatedA = new UnitTest::Test("GeneratedA", "Suite", "Unit", "File.cpp", 1);
        UnitTest::Test* const generatedB = new UnitTest::Test("GeneratedB", "OtherSuite", "Unit", "File.cpp", 2);
        list.AddProcedurallyGeneratedTest(generatedA);
        list.AddProcedurallyGeneratedTest(generatedB);
        Testing::RegisteredTestIndex index(list);

        const Testing::RegisteredTestSelection selection(index,
            [](const UnitTest::TestDetails& details) { return strcmp(details.suiteName, "Suite") == 0; });

        std::vector<std::string> factoryNames;
        for (const UnitTest::TestFactory* factory = selection.GetList().GetFirstFactory(); factory != nullptr; factory = factory->next)
        {
            UnitTest::Test* const test = factory->create(factory->userParam);
            factoryNames.push_back(test->m_details.testName);
            delete test;
        }
        CHECK(factoryNames == std::vector<std::string>({ "A", "B" }));
        CHECK(selection.GetList().GetFirstGeneratedTest() == generatedA);
        CHECK(generatedA->next == generatedB);
        CHECK(generatedB->next == nullptr);
        // The factories' own chain is untouched, so later factories still append.
        CHECK(third.next == nullptr);
        AddFactory(fourth, "D");
        CHECK(Names(index.GetFactoryTests()) == std::vector<std::string>({ "A", "Other", "B", "D" }));
    }

    TEST_FIXTURE(IndexFixture, Selection_OfAListWithoutGeneratedTests_HasNone)
    {
        AddFactory(first, "A");
        Testing::RegisteredTestIndex index(list);
        const Testing::RegisteredTestSelection selection(index, [](const UnitTest::TestDetails&) { return false; });
        CHECK(selection.GetList().IsEmpty());
    }
}
