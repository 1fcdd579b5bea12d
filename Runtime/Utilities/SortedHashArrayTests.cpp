#include "Runtime/Utilities/SortedHashArray.h"

#include "Runtime/Testing/Testing.h"

#include <stdint.h>

// The suite's scope, opened early: its element type needs a hasher
// specialised at namespace scope before the tests use it.
namespace SuiteSortedHashArraykUnitTestCategory
{
    Hash128 Make(uint64_t n)
    {
        const uint64_t words[2] = { 0, n };
        return Hash128(words, sizeof(words));
    }

    typedef SortedHashArray<Hash128, DefaultHashFunctor<Hash128> > HashTable;

    void Prepare0To4WithDuplicates(HashTable& table)
    {
        table.push_back(Make(0));
        table.push_back(Make(1));
        table.push_back(Make(2));
        table.push_back(Make(2));
        table.push_back(Make(3));
        table.push_back(Make(4));
    }

    // Reports a destruction of an object that was already destroyed.
    struct SomeComplexObject
    {
        explicit SomeComplexObject(int v)
            : value(v)
            , initialized(true)
        {
        }
        SomeComplexObject(const SomeComplexObject& other) = default;
        SomeComplexObject& operator=(const SomeComplexObject& other) = default;
        ~SomeComplexObject()
        {
            CHECK(initialized);
            initialized = false;
        }

        int value;
        bool initialized;
    };
}

template<>
struct DefaultHashFunctor<SuiteSortedHashArraykUnitTestCategory::SomeComplexObject>
{
    Hash128 operator()(const SuiteSortedHashArraykUnitTestCategory::SomeComplexObject& object) const
    {
        return SuiteSortedHashArraykUnitTestCategory::Make((uint64_t)(int64_t)object.value);
    }
};

UNIT_TEST_SUITE(SortedHashArray)
{
    TEST(remove_duplicates)
    {
        HashTable table(kMemDefault);
        Prepare0To4WithDuplicates(table);
        CHECK(table.exists(Make(0)));
        CHECK(table.exists(Make(1)));
        CHECK(table.exists(Make(2)));
        CHECK(table.exists(Make(3)));
        CHECK(table.exists(Make(4)));
        CHECK_EQUAL((size_t)5, table.size());
    }

    TEST(remove)
    {
        HashTable table(kMemDefault);
        Prepare0To4WithDuplicates(table);
        table.remove(Make(0));
        table.remove(Make(1));
        table.remove(Make(4));
        CHECK_EQUAL((size_t)2, table.size());
        CHECK(table.exists(Make(2)));
        CHECK(table.exists(Make(3)));
    }

    TEST(remove_batch)
    {
        HashTable table(kMemDefault);
        Prepare0To4WithDuplicates(table);
        const Hash128 hashes[] = { Make(0), Make(1), Make(4) };
        table.remove(hashes, 3);
        CHECK_EQUAL((size_t)2, table.size());
        CHECK(table.exists(Make(2)));
        CHECK(table.exists(Make(3)));
    }

    TEST(remove_batch_2)
    {
        HashTable table(kMemDefault);
        Prepare0To4WithDuplicates(table);
        const Hash128 hashes[] = { Make(1), Make(4), Make(0) };
        table.remove(hashes, 3);
        CHECK_EQUAL((size_t)2, table.size());
        CHECK(table.exists(Make(2)));
        CHECK(table.exists(Make(3)));
    }

    TEST(NoDoubleDestruct)
    {
        typedef SortedHashArray<SomeComplexObject, DefaultHashFunctor<SomeComplexObject> > ObjectTable;
        dynamic_array<SomeComplexObject> source;
        {
            ObjectTable table(kMemDefault);
            for (int i = 0; i < 5; ++i)
            {
                SomeComplexObject object(i);
                table.push_back(object);
                source.push_back(object);
            }
            table.assign(source);
        }
        {
            ObjectTable table(kMemDefault);
            table.assign(source);
            table.clear();
        }
        {
            ObjectTable table(kMemDefault);
            table.assign(source);
            dynamic_array<Hash128> hashes;
            table.GetHashes(hashes);
            table.remove(hashes[0]);
            table.assign(source);
        }
        {
            ObjectTable table(kMemDefault);
            table.assign(source);
            table.clear_dealloc();
        }
    }
}
