#include "Runtime/Testing/TemplatedTest.h"

#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/vector_map.h"

#include <stddef.h>

UNIT_TEST_SUITE(TemplatedTest)
{
    struct StructWithSize
    {
        size_t size() const { return 0; }
    };

    // One test per listed type, named after the type as written.
    TEMPLATED_TEST(DummyTemplatedTest, StructWithSize, dynamic_array<int>, vector_map<int, bool>, core::hash_map<int, bool>)
    {
        T container;
        CHECK_EQUAL(0, container.size());
    }

    // A templated test registers the test of each listed type through a
    // static registrator object of that type, constant-initialised and
    // added to the test list in type-list order; all of them must exist.

    TEST(TemplatedTest)
    {
        // In type-list order.
        CHECK_NOT_NULL(&(TestDummyTemplatedTestRegistrator<TemplatedTestRegistrator<TestDummyTemplatedTest<StructWithSize> >, StructWithSize>::instance));
        CHECK_NOT_NULL(&(TestDummyTemplatedTestRegistrator<TemplatedTestRegistrator<TestDummyTemplatedTest<dynamic_array<int> > >, dynamic_array<int> >::instance));
        CHECK_NOT_NULL(&(TestDummyTemplatedTestRegistrator<TemplatedTestRegistrator<TestDummyTemplatedTest<vector_map<int, bool> > >, vector_map<int, bool> >::instance));
        CHECK_NOT_NULL(&(TestDummyTemplatedTestRegistrator<TemplatedTestRegistrator<TestDummyTemplatedTest<core::hash_map<int, bool> > >, core::hash_map<int, bool> >::instance));
    }

    // The fixture form: the fixture is written with T, and the body runs as a
    // member of a class derived from it, built afresh for every run; members
    // of the fixture are reached through this->. These bodies use none.
    template<typename T>
    struct DummyFixture
    {
    };



    TEMPLATED_TEST_FIXTURE(DummyFixture<T>, DummyTemplatedTestFixture, vector_map<int, bool>, core::hash_map<int, bool>)
    {
        T container;
        CHECK_EQUAL(0, container.size());
    }


    TEST(TemplatedTestFixture)
    {
        // In type-list order.
        CHECK_NOT_NULL(&(TestDummyTemplatedTestFixtureRegistrator<TemplatedTestRegistrator<TestDummyTemplatedTestFixture<vector_map<int, bool> > >, vector_map<int, bool> >::instance));
        CHECK_NOT_NULL(&(TestDummyTemplatedTestFixtureRegistrator<TemplatedTestRegistrator<TestDummyTemplatedTestFixture<core::hash_map<int, bool> > >, core::hash_map<int, bool> >::instance));
    }

    // The parametric forms take a case source and the body's parameters in
    // parentheses. Their registrators join the list of parametric tests in
    // type-list order; when a run starts each creates one test per case,
    // named by the per-type name and the case, for example
    // "DummyTemplatedParametricTest<vector_map<int, bool>>(0)". Those are
    // generated tests: they run after all the factory tests of the run.

    // Two cases without names, so they are named by their values.
    void DummyTemplatedParametricTestSource(Testing::TestCaseEmitter<int>& emitter)
    {
        emitter.WithValues(0);
        emitter.WithValues(1);
    }

    // With case v the container ends up holding true at v and, after the
    // access at v + 1, false there: for case 0 keys 0 and 1, for case 1
    // keys 1 and 2.








    TEMPLATED_PARAMETRIC_TEST(DummyTemplatedParametricTest, DummyTemplatedParametricTestSource, (int v), vector_map<int, bool>, core::hash_map<int, bool>)
    {
        T container;
        container.insert(typename T::value_type(v, true));
        CHECK_EQUAL(1, container.size());
        // The access at v + 1 inserts that key with false.
        CHECK_EQUAL(true, container[v]);
        CHECK_EQUAL(false, container[v + 1]);
    }




    TEST(TemplatedParametricTest)
    {
        // In type-list order.
        CHECK_NOT_NULL(&(TestDummyTemplatedParametricTestRegistrator<ParametricTestRegistrator<TestDummyTemplatedParametricTest<vector_map<int, bool> > >, vector_map<int, bool> >::instance));
        CHECK_NOT_NULL(&(TestDummyTemplatedParametricTestRegistrator<ParametricTestRegistrator<TestDummyTemplatedParametricTest<core::hash_map<int, bool> > >, core::hash_map<int, bool> >::instance));
    }

    // The parametric fixture form: the per-type class derives from the
    // fixture and is the body of every case, built afresh for each run; it
    // can reach its case as m_TestCase. Its nested Registrator also keeps
    // the fixture's name as written, "DummyFixture2<T>".
    template<typename T>
    struct DummyFixture2
    {
    };










    TEMPLATED_PARAMETRIC_TEST_FIXTURE(DummyFixture2<T>, DummyTemplatedParametricTestFixture, DummyTemplatedParametricTestSource, (int v), vector_map<int, bool>, core::hash_map<int, bool>)
    {
        T container;
        container.insert(typename T::value_type(v, true));
        CHECK_EQUAL(1, container.size());
        // The access at v + 1 inserts that key with false.
        CHECK_EQUAL(true, container[v]);
        CHECK_EQUAL(false, container[v + 1]);
    }




    TEST(TemplatedParametricTestFixture)
    {
        // In type-list order.
        CHECK_NOT_NULL(&(TestDummyTemplatedParametricTestFixtureRegistrator<TestDummyTemplatedParametricTestFixture<vector_map<int, bool> >::Registrator, vector_map<int, bool> >::instance));
        CHECK_NOT_NULL(&(TestDummyTemplatedParametricTestFixtureRegistrator<TestDummyTemplatedParametricTestFixture<core::hash_map<int, bool> >::Registrator, core::hash_map<int, bool> >::instance));
    }
}
