#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Core/ConstructorUtility.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>
#include <new>

PERFORMANCE_TEST_SUITE(ConstructorUtilityPerformance)
{
    struct TestStructWithConstructor
    {
        TestStructWithConstructor() : value(0.0f) {}
        float value;
    };

    struct TestStructWithNoConstructor
    {
        void Init() { value = 0.0f; }
        float value;
    };

    struct TestStructWithEmptyConstructor
    {
        TestStructWithEmptyConstructor() {}
        char data[4];
    };

    struct alignas(16) TestStructWithoutDestructor
    {
        char data[32];
    };

    struct alignas(16) TestStructWithEmptyDestructor
    {
        TestStructWithEmptyDestructor() {}
        ~TestStructWithEmptyDestructor() {}
        char data[48];
    };

    struct TestStructWithDestructor
    {
        TestStructWithDestructor() : values{ 0.0f, 0.0f, 0.0f, 0.0f } {}
        ~TestStructWithDestructor()
        {
            for (float& value : values)
                value = 5.0f;
        }
        float values[4];
    };

    const size_t kBufferBytes = 1048576;
    const size_t kDestructElements = 1048576;

    // 1 MiB of four-byte elements from kMemTempAlloc, freed with the scope.
    class TempBuffer
    {
    public:
        TempBuffer() : m_Data(malloc_internal(kBufferBytes, 4, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__)) {}
        ~TempBuffer() { free_alloc_internal(m_Data, kMemTempAlloc); }
        template<typename T>
        T* As() const { return static_cast<T*>(m_Data); }
        size_t Count() const { return kBufferBytes / 4; }

    private:
        void* m_Data;
    };

    template<typename T>
    void NaivePlacementNewLoop(size_t bytes, size_t iterations)
    {
        TempBuffer buffer;
        T* data = buffer.As<T>();
        PreventOptimization(data);
        const size_t count = bytes / 4;
        PERFORMANCE_TEST_LOOP(iterations, -1)
        {
            for (size_t i = 0; i < count; ++i)
            {
                T* element = data + i;
                new (PreventOptimization(element)) T;
            }
        }
    }

    template<typename T>
    void PlacementNewLoop(size_t bytes, size_t iterations)
    {
        TempBuffer buffer;
        T* data = buffer.As<T>();
        PreventOptimization(data);
        size_t count = bytes / 4;
        PERFORMANCE_TEST_LOOP(iterations, -1)
        {
            const size_t n = PreventOptimization(count);
            T* const first = PreventOptimization(data);
            core::uninitialized_value_construct_n(first, n);
            PreventOptimization(data);
        }
    }

    template<typename T>
    void CopyConstructorLoop(size_t bytes)
    {
        TempBuffer buffer;
        T* data = buffer.As<T>();
        PreventOptimization(data);
        size_t count = bytes / 4;
        T prototype;
        PERFORMANCE_TEST_LOOP(400, -1)
        {
            const T& source = PreventOptimization(prototype);
            const size_t n = PreventOptimization(count);
            T* const first = PreventOptimization(data);
            for (size_t i = 0; i < n; ++i)
                new (first + i) T(source);
            PreventOptimization(data);
        }
    }

    template<typename T>
    void InitLoop(size_t bytes)
    {
        TempBuffer buffer;
        T* data = buffer.As<T>();
        PreventOptimization(data);
        size_t count = bytes / 4;
        PERFORMANCE_TEST_LOOP(400, -1)
        {
            const size_t n = PreventOptimization(count);
            for (size_t i = 0; i < n; ++i)
                data[i].Init();
            PreventOptimization(data);
        }
    }

    template<typename T>
    void AssignmentOperatorLoop(size_t bytes)
    {
        TempBuffer buffer;
        T* data = buffer.As<T>();
        PreventOptimization(data);
        size_t count = bytes / 4;
        T prototype;
        prototype.value = 0.0f;
        PERFORMANCE_TEST_LOOP(400, -1)
        {
            const size_t n = PreventOptimization(count);
            for (size_t i = 0; i < n; ++i)
                data[i] = PreventOptimization(prototype);
            PreventOptimization(data);
        }
    }

    template<typename T>
    void DestructLoop(size_t iterations)
    {
        dynamic_array<T> elements(kDestructElements, kMemTempAlloc);
        T* data = elements.data();
        PreventOptimization(data);
        PERFORMANCE_TEST_LOOP(iterations, -1)
        {
            core::destruct_n(data, kDestructElements);
            PreventOptimization(data);
        }
    }

    TEST(Destruct_WithNoDestructor)
    {
        DestructLoop<TestStructWithoutDestructor>(100000);
    }

    TEST(Destruct_test_empty_destruct)
    {
        DestructLoop<TestStructWithEmptyDestructor>(100000);
    }

    TEST(Destruct_test_full_destruct)
    {
        DestructLoop<TestStructWithDestructor>(400);
    }

    TEST(Custom_Init_Function_1GB)
    {
        InitLoop<TestStructWithNoConstructor>(kBufferBytes);
    }

    TEST(SlowNaive_PlacementNew_1GB)
    {
        NaivePlacementNewLoop<TestStructWithConstructor>(kBufferBytes, 400);
    }

    TEST(PlacementNew_1GB)
    {
        PlacementNewLoop<TestStructWithConstructor>(kBufferBytes, 400);
    }

    TEST(PlacementNew_NoConstructor_1GB)
    {
        PlacementNewLoop<TestStructWithNoConstructor>(kBufferBytes, 400);
    }

    TEST(PlacementNew_EmptyConstructor_1GB)
    {
        PlacementNewLoop<TestStructWithEmptyConstructor>(kBufferBytes, 100000);
    }

    TEST(Custom_AssignmentOperatorConstructor_1GB)
    {
        AssignmentOperatorLoop<TestStructWithNoConstructor>(kBufferBytes);
    }

    TEST(CopyConstructor_1GB)
    {
        CopyConstructorLoop<TestStructWithConstructor>(kBufferBytes);
    }

    TEST(FloatAssignValueLoop_1GB)
    {
        TempBuffer buffer;
        float* data = buffer.As<float>();
        PreventOptimization(data);
        size_t count = buffer.Count();
        PERFORMANCE_TEST_LOOP(400, -1)
        {
            const size_t n = PreventOptimization(count);
            for (size_t i = 0; i < n; ++i)
                data[i] = 0.0f;
            PreventOptimization(data);
        }
    }

    TEST(memset_1GB)
    {
        TempBuffer buffer;
        TestStructWithConstructor* data = buffer.As<TestStructWithConstructor>();
        PreventOptimization(data);
        size_t count = buffer.Count();
        PERFORMANCE_TEST_LOOP(400, -1)
        {
            const size_t n = PreventOptimization(count);
            memset(static_cast<void*>(data), 0, n * 4);
            PreventOptimization(data);
        }
    }
}

UNIT_TEST_SUITE(ConstructorUtility)
{
    class FixtureConstructor
    {
    public:
        enum EnumTest
        {
            kDefaultConstructor = 1,
            kCopyConstructor = 5,
            kOneArgConstructor = 9,
            kTwoArgConstructor = 13,
        };

        struct WithoutLabel
        {
            WithoutLabel() : kind(kDefaultConstructor) {}
            WithoutLabel(const WithoutLabel&) : kind(kCopyConstructor) {}
            explicit WithoutLabel(const core::string&) : kind(kOneArgConstructor) {}
            WithoutLabel(const core::string&, const dynamic_array<float>&) : kind(kTwoArgConstructor) {}
            EnumTest kind;
        };

        struct WithLabel
        {
            explicit WithLabel(const MemLabelId& memLabel) : kind(kDefaultConstructor), label(SetCurrentMemoryOwner(memLabel)) {}
            WithLabel(const WithLabel&, const MemLabelId& memLabel) : kind(kCopyConstructor), label(SetCurrentMemoryOwner(memLabel)) {}
            WithLabel(const core::string&, const MemLabelId& memLabel) : kind(kOneArgConstructor), label(SetCurrentMemoryOwner(memLabel)) {}
            WithLabel(const core::string&, const dynamic_array<float>&, const MemLabelId& memLabel)
                : kind(kTwoArgConstructor)
                , label(SetCurrentMemoryOwner(memLabel))
            {
            }
            EnumTest kind;
            MemLabelId label;
        };

        typedef stl_allocator<char, kMemTestId> Allocator;

        FixtureConstructor()
            : labelledA(kMemTempAlloc)
            , labelledB(kMemTempAlloc)
            , text("X", kMemTempAlloc)
            , floats(kMemTempAlloc)
        {
        }

        // One object, then a run of ten zeroed slots, each built through the
        // allocator; the checks run on every object.
        template<typename T, typename Check, typename... Args>
        void ConstructSingle(Check check, Args&&... args)
        {
            alignas(T) unsigned char storage[sizeof(T)];
            memset(storage, 0, sizeof(storage));
            T* object = reinterpret_cast<T*>(storage);
            core::allocator_traits<Allocator>::construct(allocator, object, args...);
            check(*object);
            core::allocator_traits<Allocator>::destroy(allocator, object);
        }

        template<typename T, typename Check, typename... Args>
        void ConstructTen(Check check, Args&&... args)
        {
            alignas(T) unsigned char storage[10 * sizeof(T)];
            memset(storage, 0, sizeof(storage));
            T* objects = reinterpret_cast<T*>(storage);
            for (int i = 0; i < 10; ++i)
                core::allocator_traits<Allocator>::construct(allocator, objects + i, args...);
            for (int i = 0; i < 10; ++i)
                check(objects[i]);
            for (int i = 0; i < 10; ++i)
                core::allocator_traits<Allocator>::destroy(allocator, objects + i);
        }

        Allocator allocator;
        WithoutLabel plain;
        WithLabel labelledA;
        WithLabel labelledB;
        WithoutLabel plainA;
        WithoutLabel plainB;
        core::string text;
        dynamic_array<float> floats;
    };

    struct PlainData
    {
        int a;
        float b;
    };

    struct WithDefaultConstructor
    {
        WithDefaultConstructor() : a(1) {}
        int a;
    };

    struct WithVirtualFunction
    {
        virtual ~WithVirtualFunction() {}
    };

    struct WithMemberInitializer
    {
        int a = 5;
    };

    struct WithStringMember
    {
        core::string text;
    };

    struct EmptyStruct
    {
    };

    TEST(has_trivial_constructor_test)
    {
        CHECK(has_trivial_constructor<int>::value);
        CHECK(has_trivial_constructor<float>::value);
        CHECK(has_trivial_constructor<void*>::value);
        CHECK(has_trivial_constructor<PlainData>::value);

        CHECK(has_trivial_constructor<EmptyStruct>::value);
        CHECK(has_trivial_constructor<PlainData[4]>::value);
        CHECK(has_trivial_constructor<char>::value);
        CHECK(has_trivial_constructor<double>::value);
        CHECK(has_trivial_constructor<const int*>::value);
        CHECK(!has_trivial_constructor<WithDefaultConstructor>::value);
        CHECK(!has_trivial_constructor<WithVirtualFunction>::value);
        CHECK(!has_trivial_constructor<WithMemberInitializer>::value);
        CHECK(!has_trivial_constructor<WithStringMember>::value);
        CHECK(!has_trivial_constructor<core::string>::value);
        CHECK(!has_trivial_constructor<dynamic_array<int> >::value);
    }

    TEST_FIXTURE(FixtureConstructor, AllocatorTraits_SelectsConstructWithoutLabel)
    {
        auto check = [](const WithoutLabel& o) { CHECK_EQUAL(kDefaultConstructor, o.kind); };
        ConstructSingle<WithoutLabel>(check);
        ConstructTen<WithoutLabel>(check);
        ConstructSingle<WithoutLabel>(check);
        ConstructTen<WithoutLabel>(check);
    }

    TEST_FIXTURE(FixtureConstructor, AllocatorTraits_SelectsConstructWithLabel)
    {
        auto check = [](const WithLabel& o) { CHECK_EQUAL(115, o.label.identifier); };
        ConstructSingle<WithLabel>(check);
        ConstructSingle<WithLabel>(check);
        ConstructTen<WithLabel>(check);
        ConstructTen<WithLabel>(check);
    }

    TEST_FIXTURE(FixtureConstructor, AllocatorTraits_SelectsCopyConstructorWithoutLabel)
    {
        auto check = [](const WithoutLabel& o) { CHECK_EQUAL(kCopyConstructor, o.kind); };
        ConstructSingle<WithoutLabel>(check, plainA);
        ConstructTen<WithoutLabel>(check, plainA);
        ConstructSingle<WithoutLabel>(check, plainB);
        ConstructTen<WithoutLabel>(check, plainB);
    }

    TEST_FIXTURE(FixtureConstructor, AllocatorTraits_SelectsCopyConstructorWithLabel)
    {
        auto check = [](const WithLabel& o) {
            CHECK_EQUAL(115, o.label.identifier);
            CHECK_EQUAL(kCopyConstructor, o.kind);
        };
        ConstructSingle<WithLabel>(check, labelledA);
        ConstructSingle<WithLabel>(check, labelledB);
        ConstructTen<WithLabel>(check, labelledA);
        ConstructTen<WithLabel>(check, labelledB);
    }

    TEST_FIXTURE(FixtureConstructor, AllocatorTraits_SelectsOneArgConstructorWithoutLabel)
    {
        auto check = [](const WithoutLabel& o) { CHECK_EQUAL(kOneArgConstructor, o.kind); };
        ConstructSingle<WithoutLabel>(check, text);
        ConstructTen<WithoutLabel>(check, text);
        ConstructSingle<WithoutLabel>(check, text);
        ConstructTen<WithoutLabel>(check, text);
    }

    TEST_FIXTURE(FixtureConstructor, AllocatorTraits_SelectsOneArgConstructorWithLabel)
    {
        auto check = [](const WithLabel& o) {
            CHECK_EQUAL(115, o.label.identifier);
            CHECK_EQUAL(kOneArgConstructor, o.kind);
        };
        ConstructSingle<WithLabel>(check, text);
        ConstructSingle<WithLabel>(check, text);
        ConstructTen<WithLabel>(check, text);
        ConstructTen<WithLabel>(check, text);
    }

    TEST_FIXTURE(FixtureConstructor, AllocatorTraits_SelectsTwoArgConstructorWithoutLabel)
    {
        auto check = [](const WithoutLabel& o) { CHECK_EQUAL(kTwoArgConstructor, o.kind); };
        ConstructSingle<WithoutLabel>(check, text, floats);
        ConstructTen<WithoutLabel>(check, text, floats);
        ConstructSingle<WithoutLabel>(check, text, floats);
        ConstructTen<WithoutLabel>(check, text, floats);
    }

    TEST_FIXTURE(FixtureConstructor, AllocatorTraits_SelectsTwoArgConstructorWithLabel)
    {
        auto check = [](const WithLabel& o) {
            CHECK_EQUAL(115, o.label.identifier);
            CHECK_EQUAL(kTwoArgConstructor, o.kind);
        };
        ConstructSingle<WithLabel>(check, text, floats);
        ConstructSingle<WithLabel>(check, text, floats);
        ConstructTen<WithLabel>(check, text, floats);
        ConstructTen<WithLabel>(check, text, floats);
    }
}
