#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <initializer_list>
#include <string>
#include <vector>

UNIT_TEST_SUITE(DynamicArray)
{
    // Logs every construction and destruction, so a test sees exactly which
    // elements the array builds, copies and destroys.
    struct ConstructorLogData
    {
        ConstructorLogData()
            : m_value(0)
        {
            DebugStringToFile("Construct: Empty", __FILE__, __LINE__, -1, kLog);
        }

        ConstructorLogData(const ConstructorLogData& other)
            : m_value(other.m_value)
        {
            Log("CopyConstruct: %d", m_value);
        }

        ~ConstructorLogData()
        {
            Log("Destruct: %d", m_value);
        }

        ConstructorLogData& operator=(const ConstructorLogData&) = default;

        static void Log(const char* format, int value)
        {
            char message[64];
            snprintf(message, sizeof(message), format, value);
            DebugStringToFile(message, __FILE__, __LINE__, -1, kLog);
        }

        int m_value;
    };

    struct ClassWithoutMemLabel
    {
        ClassWithoutMemLabel()
            : m_created(true)
        {
        }

        bool m_created;
    };

    struct ClassWithMemLabel
    {
        explicit ClassWithMemLabel(MemLabelId label)
            : m_label(label)
        {
        }

        MemLabelId m_label;
    };

    // Built by the arrays through its label constructor only, like
    // ClassWithMemLabel; the second constructor must never be chosen.
    struct ClassMixed
    {
        explicit ClassMixed(MemLabelId label)
            : m_label(label)
        {
        }

        ClassMixed(int, MemLabelId label)
            : m_label(label)
        {
        }

        MemLabelId m_label;
    };

    struct ClassConstructorMultipleArguments
    {
        ClassConstructorMultipleArguments() : m_constructorCalled(1) {}
        ClassConstructorMultipleArguments(const ClassConstructorMultipleArguments&) : m_constructorCalled(2) {}
        explicit ClassConstructorMultipleArguments(int) : m_constructorCalled(3) {}
        ClassConstructorMultipleArguments(int, float) : m_constructorCalled(4) {}
        ClassConstructorMultipleArguments(int, float, const char*) : m_constructorCalled(5) {}

        int m_constructorCalled;
    };

    struct SpecialTestStructWithoutActualDefinition;

    bool DynamicArrayWithForwardDeclaredType_Func(dynamic_array<SpecialTestStructWithoutActualDefinition>*)
    {
        return true;
    }

    void VerifyConsecutiveIntArray(const dynamic_array<int>& array, size_t size, size_t capacity)
    {
        CHECK_EQUAL(capacity, array.capacity());
        CHECK_EQUAL(size, array.size());
        for (size_t i = 0; i < array.size(); ++i)
            CHECK_EQUAL(int(i), array[i]);
    }

    template<typename T>
    MemLabelIdentifier LabelOf(const T& element) { return element.m_label.identifier; }
    MemLabelIdentifier LabelOf(const core::string& element) { return element.get_memory_label().identifier; }

    // The messages ConstructorLogData wrote to the console while the
    // operation ran, in order; the location lines of the records are left out.
    template<typename Operation>
    std::vector<std::string> LoggedWhile(Operation operation)
    {
        // The records are reported to the running test; they must reach the console too.
        EnableFullLogOutputForCurrentTest();
        std::string text;
        {
            ScopedConsoleCapture capture;
            operation();
            text = capture.GetText();
        }
        std::vector<std::string> messages;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            while (!line.empty() && line[line.size() - 1] == ' ')
                line.erase(line.size() - 1);
            if (line.compare(0, 11, "Construct: ") == 0 || line.compare(0, 15, "CopyConstruct: ") == 0 || line.compare(0, 10, "Destruct: ") == 0)
                messages.push_back(line);
            start = end + 1;
        }
        return messages;
    }

    void CheckLogged(const std::vector<std::string>& logged, std::initializer_list<const char*> expected)
    {
        CHECK_EQUAL(expected.size(), logged.size());
        size_t i = 0;
        for (const char* message : expected)
        {
            if (i < logged.size())
                CHECK_EQUAL(message, logged[i].c_str());
            ++i;
        }
    }

    // Announces the expected messages (plain log records) to the running
    // test, then checks that the operation logs exactly them, in order.
    template<typename Operation>
    void CheckLoggedWhile(Operation operation, std::initializer_list<const char*> expected)
    {
        for (const char* message : expected)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, message);
        CheckLogged(LoggedWhile(operation), expected);
    }

    TEST(DynamicArray)
    {
        dynamic_array<int> array(kMemDynamicArray);
        CHECK_EQUAL(0, array.capacity());
        CHECK(array.owns_data());
        CHECK(array.begin() == array.end());
        CHECK(array.empty());

        array.push_back(1);
        CHECK_EQUAL(1, array.size());
        CHECK(array.capacity() > 0);

        array.push_back(666);
        CHECK_EQUAL(666, array.back());

        array.clear_dealloc();
        CHECK_EQUAL(0, array.size());
        CHECK_EQUAL(0, array.capacity());

        array.push_back(6);
        array.push_back(7);
        array.push_back(8);
        CHECK_EQUAL(3, array.size());

        {
            dynamic_array<int> empty(kMemDynamicArray);
            array.swap(empty);
        }
        CHECK_EQUAL(0, array.capacity());
        CHECK_EQUAL(0, array.size());

        array.reserve(1024);
        CHECK_EQUAL(1024, array.capacity());
        CHECK_EQUAL(0, array.size());

        dynamic_array<int> other(kMemDynamicArray);
        other.push_back(888);
        array = other;
        CHECK_EQUAL(1, array.size());
        CHECK_EQUAL(888, array.back());
        CHECK_EQUAL(1, other.size());
        CHECK_EQUAL(888, other.back());
    }

    TEST(DynamicArrayErase)
    {
        dynamic_array<int> array(kMemDynamicArray);
        for (int value = 1; value <= 5; ++value)
            array.push_back(value);

        array.erase(array.begin());
        CHECK_EQUAL(2, array[0]);
        CHECK_EQUAL(4, array.size());
        CHECK_EQUAL(2, array[0]);
        CHECK_EQUAL(3, array[1]);
        CHECK_EQUAL(4, array[2]);
        CHECK_EQUAL(5, array[3]);

        array.erase(array.begin() + 2);
        CHECK_EQUAL(5, array[2]);
        CHECK_EQUAL(3, array.size());
        CHECK_EQUAL(2, array[0]);
        CHECK_EQUAL(3, array[1]);
        CHECK_EQUAL(5, array[2]);

        int* const next = array.erase(array.end() - 1);
        CHECK(next == array.end());
        CHECK_EQUAL(2, array.size());
        CHECK_EQUAL(2, array[0]);
        CHECK_EQUAL(3, array[1]);
    }

    TEST(DynamicArrayEraseRange)
    {
        dynamic_array<int> array(kMemDynamicArray);
        array.resize_uninitialized(5);
        for (int i = 0; i < 5; ++i)
            array[i] = i;

        array.erase(array.begin() + 1, array.begin() + 4);
        CHECK_EQUAL(2, array.size());
        CHECK_EQUAL(5, array.capacity());
        CHECK_EQUAL(0, array[0]);
        CHECK_EQUAL(4, array[1]);
    }

    TEST(DynamicArrayInsertOnEmpty)
    {
        const int values[] = { 0, 1 };
        dynamic_array<int> array(kMemDynamicArray);
        array.insert(array.begin(), values, values + 2);
        VerifyConsecutiveIntArray(array, 2, 2);
    }

    TEST(DynamicArrayAppend)
    {
        const int values[] = { 0, 1 };
        dynamic_array<int> array(kMemDynamicArray);
        array.append(values, values + 2);
        VerifyConsecutiveIntArray(array, 2, 2);
    }

    TEST(DynamicArrayInsert)
    {
        dynamic_array<int> array(kMemDynamicArray);
        array.resize_uninitialized(5);
        array[0] = 0;
        array[1] = 1;
        array[2] = 4;
        array[3] = 5;
        array[4] = 6;

        const int values[] = { 2, 3 };
        array.insert(array.begin() + 2, values, values + 2);
        VerifyConsecutiveIntArray(array, 7, 10);

        array.insert(array.begin() + 2, values, values);
        VerifyConsecutiveIntArray(array, 7, 10);
    }

    TEST(DynamicArrayInsertCount)
    {
        dynamic_array<int> array(kMemDynamicArray);
        array.insert(array.begin(), 2, 1);
        array.insert(array.begin(), 2, 0);
        array.insert(array.end(), 2, 3);
        array.insert(array.begin() + 4, 2, 2);

        CHECK_EQUAL(8, array.size());
        const int expected[] = { 0, 0, 1, 1, 2, 2, 3, 3 };
        for (size_t i = 0; i < 8 && i < array.size(); ++i)
            CHECK_EQUAL(expected[i], array[i]);
    }

    TEST(DynamicArrayResize)
    {
        struct Step
        {
            size_t count;
            int value;
            size_t capacity;
            std::initializer_list<int> elements;
        };
        const Step steps[] = {
            { 3, 2, 3, { 2, 2, 2 } },
            { 6, 3, 6, { 2, 2, 2, 3, 3, 3 } },
            { 5, 3, 6, { 2, 2, 2, 3, 3 } },
            { 2, 3, 6, { 2, 2 } },
        };

        dynamic_array<int> array(kMemDynamicArray);
        for (const Step& step : steps)
        {
            array.resize_initialized(step.count, step.value);
            CHECK_EQUAL(step.capacity, array.capacity());
            CHECK_EQUAL(step.elements.size(), array.size());
            size_t i = 0;
            for (int element : step.elements)
            {
                if (i < array.size())
                    CHECK_EQUAL(element, array[i]);
                ++i;
            }
        }
    }

    TEST(DynamicArrayWithForwardDeclaredType)
    {
        DynamicArrayWithForwardDeclaredType_Func(nullptr);
    }

    TEST(DynamicArrayConstructorDestructor)
    {
        ConstructorLogData* record = nullptr;
        dynamic_array<ConstructorLogData> array(kMemTempAlloc);

        CheckLoggedWhile([&] { record = new (kMemTempAlloc, 4, __FILE__, __LINE__) ConstructorLogData(); }, { "Construct: Empty" });

        record->m_value = 1;
        CheckLoggedWhile([&] { array.push_back(*record); }, { "CopyConstruct: 1" });

        record->m_value = 1;
        CheckLoggedWhile([&] { array.assign(record, record + 1); }, { "Destruct: 1", "CopyConstruct: 1" });

        record->m_value = 2;
        CheckLoggedWhile([&] { array.push_back(*record); }, { "CopyConstruct: 2" });

        record->m_value = 3;
        CheckLoggedWhile([&] { array.resize_initialized(3, *record); }, { "CopyConstruct: 3" });

        CheckLoggedWhile([&] { array.resize_initialized(2, *record); }, { "Destruct: 3" });

        CheckLoggedWhile([&] { array.clear_dealloc(); }, { "Destruct: 1", "Destruct: 2" });

        record->m_value = -1;
        CheckLoggedWhile([&] { delete_internal(record, kMemTempAlloc); }, { "Destruct: -1" });
    }

    TEST(DynamicArrayCanHoldString)
    {
        dynamic_array<core::string> array(kMemTempAlloc);
        array.push_back(core::string("BlahBlahBlah"));
        array.push_back(core::string("a"));
        array.push_back(core::string("b"));

        array.resize_initialized(200);
        array.resize_initialized(3);

        CHECK_EQUAL("BlahBlahBlah", array[0]);
        CHECK_EQUAL("a", array[1]);
        CHECK_EQUAL("b", array[2]);
    }

    TEST(Initializing_ClassWithoutMemLabelConstructor)
    {
        dynamic_array<ClassWithoutMemLabel> array(10, kMemTest);
        for (size_t i = 0; i < array.size(); ++i)
            CHECK(array[i].m_created);
    }

    TEMPLATED_TEST(InitializingClassWithMemLabelConstructor, ClassWithMemLabel, ClassMixed, core::string)
    {
        dynamic_array<T> array(10, kMemTest);
        for (size_t i = 0; i < array.size(); ++i)
            CHECK_EQUAL(kMemTest.identifier, LabelOf(array[i]));
    }

    TEST(ResizeClassWithoutMemLabelConstructor)
    {
        dynamic_array<ClassWithoutMemLabel> array(kMemTest);
        array.resize_initialized(10);
        for (size_t i = 0; i < array.size(); ++i)
            CHECK(array[i].m_created);
    }

    TEMPLATED_TEST(ResizeClassWithMemLabelConstructor, ClassWithMemLabel, ClassMixed, core::string)
    {
        dynamic_array<T> array(kMemTest);
        array.resize_initialized(10);
        for (size_t i = 0; i < array.size(); ++i)
            CHECK_EQUAL(kMemTest.identifier, LabelOf(array[i]));
    }

    TEST(ResizeNestedArrayOfClassWithoutMemLabelConstructor)
    {
        dynamic_array<dynamic_array<ClassWithoutMemLabel> > array(kMemTest);
        array.resize_initialized(10);
        for (size_t i = 0; i < array.size(); ++i)
            array[i].resize_initialized(10);
        for (size_t i = 0; i < array.size(); ++i)
        {
            for (size_t j = 0; j < array[i].size(); ++j)
                CHECK(array[i][j].m_created);
        }
    }

    TEMPLATED_TEST(ResizeNestedArrayOfClassWithMemLabelConstructor, ClassWithMemLabel, ClassMixed, core::string)
    {
        dynamic_array<dynamic_array<T> > array(kMemTest);
        array.resize_initialized(10);
        for (size_t i = 0; i < array.size(); ++i)
            array[i].resize_initialized(10);
        for (size_t i = 0; i < array.size(); ++i)
        {
            for (size_t j = 0; j < array[i].size(); ++j)
                CHECK_EQUAL(kMemTest.identifier, LabelOf(array[i][j]));
        }
    }

    TEST(InitializeResizeNestedArrayOfClassWithoutMemLabelConstructor)
    {
        dynamic_array<dynamic_array<ClassWithoutMemLabel> > array(10, kMemTest);
        for (size_t i = 0; i < array.size(); ++i)
            array[i].resize_initialized(10);
        for (size_t i = 0; i < array.size(); ++i)
        {
            for (size_t j = 0; j < array[i].size(); ++j)
                CHECK(array[i][j].m_created);
        }
    }

    TEMPLATED_TEST(InitializeResizeNestedArrayOfClassWithMemLabelConstructor, ClassWithMemLabel, ClassMixed, core::string)
    {
        dynamic_array<dynamic_array<T> > array(10, kMemTest);
        for (size_t i = 0; i < array.size(); ++i)
            array[i].resize_initialized(10);
        for (size_t i = 0; i < array.size(); ++i)
        {
            for (size_t j = 0; j < array[i].size(); ++j)
                CHECK_EQUAL(kMemTest.identifier, LabelOf(array[i][j]));
        }
    }

    struct CopyConstructorWithLabelFixture
    {
        CopyConstructorWithLabelFixture()
            : m_tempLabel(kMemTempAlloc)
            , m_testLabel(kMemTest)
            , m_string(SetCurrentMemoryOwner(m_tempLabel))
        {
            m_string = "TempString";
        }

        ~CopyConstructorWithLabelFixture()
        {
            m_string.clear();
        }

        MemLabelId m_tempLabel;
        MemLabelId m_testLabel;
        core::string m_string;
    };

    TEST_FIXTURE(CopyConstructorWithLabelFixture, CopyConstructorWithLabel_PushBackChangesLabel)
    {
        dynamic_array<core::string> array(m_testLabel);
        array.push_back(m_string);
        CHECK_EQUAL(m_testLabel.identifier, array.back().get_memory_label().identifier);
    }

    TEST_FIXTURE(CopyConstructorWithLabelFixture, CopyConstructorWithLabel_EmplaceBackChangesLabel)
    {
        dynamic_array<core::string> array(m_testLabel);
        array.emplace_back(m_string);
        CHECK_EQUAL(m_testLabel.identifier, array.back().get_memory_label().identifier);
    }

    TEST_FIXTURE(CopyConstructorWithLabelFixture, CopyConstructorWithLabel_ResizeInitializedChangesLabel)
    {
        dynamic_array<core::string> array(m_testLabel);
        array.resize_initialized(1, m_string);
        CHECK_EQUAL(m_testLabel.identifier, array.back().get_memory_label().identifier);
    }

    TEST_FIXTURE(CopyConstructorWithLabelFixture, CopyConstructorWithLabel_ConstructorChangesLabel)
    {
        dynamic_array<core::string> array(1, m_string, m_testLabel);
        CHECK_EQUAL(m_testLabel.identifier, array.back().get_memory_label().identifier);
    }

    TEST_FIXTURE(CopyConstructorWithLabelFixture, CopyConstructorWithLabel_InsertChangesLabel)
    {
        dynamic_array<core::string> array(1, m_string, m_testLabel);
        dynamic_array<core::string> other(1, m_string, m_tempLabel);
        array.insert(array.begin(), other.begin(), other.end());
        for (size_t i = 0; i < array.size(); ++i)
            CHECK_EQUAL(m_testLabel.identifier, array[i].get_memory_label().identifier);
    }

    TEST(emplace_back_UsingClassWithoutMemLabelConstructor_Constructs)
    {
        dynamic_array<ClassWithoutMemLabel> array(kMemTest);
        CHECK(array.emplace_back().m_created);
    }

    TEST(emplace_back_UsingNestedClassWithoutMemLabelConstructor_Constructs)
    {
        dynamic_array<dynamic_array<ClassWithoutMemLabel> > array(kMemTest);
        CHECK(array.emplace_back().emplace_back().m_created);
    }

    TEMPLATED_TEST(emplace_back_UsingClassWithMemLabelConstructor_ConstructsWithExpectedLabel, ClassWithMemLabel, ClassMixed, core::string)
    {
        dynamic_array<T> array(kMemTest);
        CHECK_EQUAL(kMemTest.identifier, LabelOf(array.emplace_back()));
    }

    TEMPLATED_TEST(emplace_back_UsingNestedClassWithMemLabelConstructor_ConstructsWithExpectedLabel, ClassWithMemLabel, ClassMixed, core::string)
    {
        dynamic_array<dynamic_array<T> > array(kMemTest);
        CHECK_EQUAL(kMemTest.identifier, LabelOf(array.emplace_back().emplace_back()));
    }

    TEST(emplace_back_UsingDefaultConstructor_ExpectedConstructorIsCalled)
    {
        dynamic_array<ClassConstructorMultipleArguments> array(kMemTest);
        CHECK_EQUAL(1, array.emplace_back().m_constructorCalled);
    }

    TEST(emplace_back_UsingCopyConstructor_ExpectedConstructorIsCalled)
    {
        dynamic_array<ClassConstructorMultipleArguments> array(kMemTest);
        const ClassConstructorMultipleArguments existing;
        CHECK_EQUAL(2, array.emplace_back(existing).m_constructorCalled);
    }

    TEST(emplace_back_WithOneArgument_ExpectedConstructorIsCalled)
    {
        dynamic_array<ClassConstructorMultipleArguments> array(kMemTest);
        CHECK_EQUAL(3, array.emplace_back(1).m_constructorCalled);
    }

    TEST(emplace_back_WithTwoArguments_ExpectedConstructorIsCalled)
    {
        dynamic_array<ClassConstructorMultipleArguments> array(kMemTest);
        CHECK_EQUAL(4, array.emplace_back(1, 2.0f).m_constructorCalled);
    }

    TEST(emplace_back_WithThreeArguments_ExpectedConstructorIsCalled)
    {
        dynamic_array<ClassConstructorMultipleArguments> array(kMemTest);
        CHECK_EQUAL(5, array.emplace_back(1, 2.0f, "three").m_constructorCalled);
    }

    TEST(MoveConstructor_CopiesAllMembers)
    {
        dynamic_array<int> src(3, kMemTest);
        for (int i = 0; i < 3; ++i)
            src[i] = i;
        const int* const data = src.data();

        dynamic_array<int> dst(static_cast<dynamic_array<int>&&>(src));
        CHECK(dst.data() == data);
        CHECK_EQUAL(kMemTest.identifier, dst.get_memory_label().identifier);
        CHECK_EQUAL(3, dst.capacity());
        CHECK_EQUAL(3, dst.size());
    }

    TEST(MoveConstructor_ClearsMovedArrayMembers)
    {
        dynamic_array<int> src(3, kMemTest);
        dynamic_array<int> dst(static_cast<dynamic_array<int>&&>(src));
        CHECK(src.data() == nullptr);
        CHECK_EQUAL(kMemTest.identifier, src.get_memory_label().identifier);
        CHECK_EQUAL(0, src.capacity());
        CHECK_EQUAL(0, src.size());
    }

    dynamic_array<ConstructorLogData> WhenReturnByValue_DoesNotCopyDataFunc(const ConstructorLogData*& elements)
    {
        dynamic_array<ConstructorLogData> result(kMemTempAlloc);
        ConstructorLogData local;
        result.push_back(local);
        elements = result.data();
        local.m_value = 1;
        return result;
    }

    TEST(WhenReturnByValue_DoesNotCopyData)
    {
        const ConstructorLogData* elements = nullptr;
        const ConstructorLogData* returned = nullptr;
        CheckLoggedWhile(
            [&] {
                dynamic_array<ConstructorLogData> array = WhenReturnByValue_DoesNotCopyDataFunc(elements);
                returned = array.data();
            },
            { "Construct: Empty", "CopyConstruct: 0", "Destruct: 1", "Destruct: 0" });
        CHECK(returned == elements);
    }

    TEST(MoveConstructor_WithExternalData_DoesNotClearMovedArrayMembers)
    {
        dynamic_array<int> owner(3, kMemTest);
        dynamic_array<int> src(kMemTest);
        src.assign_external(owner.begin(), owner.end());

        dynamic_array<int> dst(static_cast<dynamic_array<int>&&>(src));
        CHECK(src.data() == owner.data());
        CHECK_EQUAL(kMemTest.identifier, src.get_memory_label().identifier);
        CHECK_EQUAL(owner.capacity(), src.capacity());
        CHECK_EQUAL(owner.size(), src.size());
        CHECK(!src.owns_data());
        CHECK(!dst.owns_data());
    }

    TEST(CanIterate_WithReverseIterators)
    {
        dynamic_array<int> test(kMemTempAlloc);
        test.push_back(1);
        test.push_back(2);
        test.push_back(3);

        dynamic_array<int>::reverse_iterator it = test.rbegin();
        CHECK_EQUAL(3, *it);
        ++it;
        CHECK_EQUAL(2, *it);
        ++it;
        CHECK_EQUAL(1, *it);
        ++it;
        CHECK_EQUAL(test.rend(), it);
    }

    TEST(CanIterate_WithConstReverseIterators)
    {
        dynamic_array<int> test(kMemTempAlloc);
        test.push_back(1);
        test.push_back(2);
        test.push_back(3);

        dynamic_array<int>::const_reverse_iterator it = test.crbegin();
        CHECK_EQUAL(3, *it);
        ++it;
        CHECK_EQUAL(2, *it);
        ++it;
        CHECK_EQUAL(1, *it);
        ++it;
        CHECK_EQUAL(test.crend(), it);
    }

    TEST(DifferentReverseIterators_AreNotEqual)
    {
        dynamic_array<int> test(kMemTempAlloc);
        test.push_back(1);
        CHECK(test.rbegin() != test.rend());
    }

    TEST(DifferentConstReverseIterators_AreNotEqual)
    {
        dynamic_array<int> test(kMemTempAlloc);
        test.push_back(1);
        CHECK(test.crbegin() != test.crend());
    }

    TEST(ReverseIterator_Dereference_ReturnsReference)
    {
        dynamic_array<core::string> test(kMemTempAlloc);
        test.push_back(core::string("Hello"));
        CHECK_EQUAL(5, (*test.rbegin()).size());
    }

    TEST(ReverseIterator_ArrowOperator_ReturnsPointer)
    {
        dynamic_array<core::string> test(kMemTempAlloc);
        test.push_back(core::string("Hello"));
        CHECK_EQUAL(5, test.rbegin()->size());
    }

    TEST(ConstReverseIterator_Dereference_ReturnsReference)
    {
        dynamic_array<core::string> test(kMemTempAlloc);
        test.push_back(core::string("Hello"));
        CHECK_EQUAL(5, (*test.crbegin()).size());
    }

    TEST(ConstReverseIterator_ArrowOperator_ReturnsPointer)
    {
        dynamic_array<core::string> test(kMemTempAlloc);
        test.push_back(core::string("Hello"));
        CHECK_EQUAL(5, test.crbegin()->size());
    }

    // SIMD elements need 16-byte storage alignment and must keep their exact
    // lanes through copies, insertion and fills.
    void CheckHoldsOneFloat2(const dynamic_array<math::float2>& array)
    {
        CHECK_EQUAL(1.0f, math::extract(array[0], 0));
        CHECK_EQUAL(2.0f, math::extract(array[0], 1));
        CHECK_EQUAL(1, array.size());
        CHECK_EQUAL(0u, reinterpret_cast<uintptr_t>(array.data()) % 16);
    }

    TEST(DynamicArray_WithSIMDTypes_CanAssignElements)
    {
        dynamic_array<math::float2> a(kMemDynamicArray);
        dynamic_array<math::float2> b(kMemDynamicArray);
        b.push_back(math::float2(1.0f, 2.0f));
        a = b;
        CheckHoldsOneFloat2(a);
    }

    TEST(DynamicArray_WithSIMDTypes_CanAddAndRemoveElements)
    {
        dynamic_array<math::float2> a(kMemDynamicArray);
        dynamic_array<math::float2> b(kMemDynamicArray);
        b.push_back(math::float2(1.0f, 2.0f));

        a.clear_dealloc();
        a.insert(a.end(), b.begin(), b.end());
        CheckHoldsOneFloat2(a);

        a.clear_dealloc();
        a.insert(a.end(), math::float2(1.0f, 2.0f));
        CheckHoldsOneFloat2(a);
    }

    TEST(DynamicArray_WithSIMDTypes_CanResizeAndInitializeWithElement)
    {
        dynamic_array<math::float2> a(kMemDynamicArray);
        a.resize_initialized(1, math::float2(1.0f, 2.0f));
        CheckHoldsOneFloat2(a);
    }
}
