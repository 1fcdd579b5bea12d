#include "Runtime/Containers/ConstantString.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Containers/CommonString.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <string.h>
#include <thread>
#include <vector>

UNIT_TEST_SUITE(ConstantString)
{
    TEST(DefaultConstructor_AssignsCommonEmptyString)
    {
        ConstantString str;
        CHECK_EQUAL("", str.c_str());
    }

    TEST(AssignMultiple)
    {
        {
            const size_t memBeforeCreate = GetMemoryManager().GetAllocatedMemory(kMemString);
            ConstantString str;
            str.assign("MyConstantString", kMemString);
            const size_t memAfterCreate = GetMemoryManager().GetAllocatedMemory(kMemString);
            CHECK(memBeforeCreate < memAfterCreate);
        }

        const uint64_t memBeforeShare = GetMemoryManager().GetAllocatedMemory(kMemString);
        {
            ConstantString a;
            a.assign("MyConstantString", kMemString);
            {
                ConstantString b;
                b.assign(a);
                CHECK_EQUAL(a.c_str(), b.c_str());
            }
            CHECK_EQUAL(0, memcmp(a.c_str(), "MyConstantString", 17));
        }
        CHECK_EQUAL(memBeforeShare, (uint64_t)GetMemoryManager().GetAllocatedMemory(kMemString));
    }
}

REGRESSION_TEST_SUITE(ConstantString)
{
    TEST(DynamicArray_CallsDefaultConstructor)
    {
        dynamic_array<ConstantString> array(kMemDynamicArray);
        array.resize_initialized(1);
        CHECK_EQUAL("", array[0].c_str());
    }
}

UNIT_TEST_SUITE(ConstantStringSharing)
{
    const char* const kEmptyEntry = Ozmar::CommonString::BufferBegin + Ozmar::CommonString::kEmptyStringOffset;

    TEST(DefaultConstructed_PointsAtTheBuffersEmptyEntry)
    {
        const ConstantString str;
        CHECK_EQUAL((const void*)kEmptyEntry, (const void*)str.c_str());
    }

    TEST(AssignCommonText_AllocatesNothing_AndUsesTheBuffersPointer)
    {
        const size_t before = GetMemoryManager().GetAllocatedMemory(kMemString);
        ConstantString str;
        str.assign("Transform", kMemString);
        CHECK_EQUAL(before, GetMemoryManager().GetAllocatedMemory(kMemString));
        CHECK(Ozmar::CommonString::IsInBuffer(str.c_str()));
        CHECK_EQUAL("Transform", str.c_str());
    }

    TEST(AssignOtherText_AllocatesASharedCopy)
    {
        const size_t before = GetMemoryManager().GetAllocatedMemory(kMemString);
        ConstantString str;
        str.assign("Transforms", kMemString);
        CHECK(before < GetMemoryManager().GetAllocatedMemory(kMemString));
        CHECK(!Ozmar::CommonString::IsInBuffer(str.c_str()));
        CHECK_EQUAL("Transforms", str.c_str());
        str.cleanup();
        CHECK_EQUAL(before, GetMemoryManager().GetAllocatedMemory(kMemString));
    }

    TEST(OperatorAssign_FromText_UsesStringLabel)
    {
        const size_t before = GetMemoryManager().GetAllocatedMemory(kMemString);
        ConstantString str;
        str = "NotACommonName";
        CHECK(before < GetMemoryManager().GetAllocatedMemory(kMemString));
        str = "int";
        CHECK_EQUAL((const void*)Ozmar::CommonString::gLiteral_int, (const void*)str.c_str());
        CHECK_EQUAL(before, GetMemoryManager().GetAllocatedMemory(kMemString));
    }

    TEST(Copies_ShareOneBlock_UntilTheLastIsReleased)
    {
        const size_t before = GetMemoryManager().GetAllocatedMemory(kMemString);
        ConstantString* first = new ConstantString();
        first->assign("SharedBetweenCopies", kMemString);
        const size_t afterFirst = GetMemoryManager().GetAllocatedMemory(kMemString);

        ConstantString second(*first);
        ConstantString third;
        third = second;
        CHECK_EQUAL(afterFirst, GetMemoryManager().GetAllocatedMemory(kMemString));
        CHECK_EQUAL((const void*)first->c_str(), (const void*)third.c_str());

        delete first;
        CHECK_EQUAL("SharedBetweenCopies", second.c_str());
        second.create_empty();
        CHECK_EQUAL("SharedBetweenCopies", third.c_str());
        third.cleanup();
        CHECK_EQUAL(before, GetMemoryManager().GetAllocatedMemory(kMemString));
    }

    TEST(CopiesReleasedOnOtherThreads_FreeTheBlockOnce)
    {
        const size_t before = GetMemoryManager().GetAllocatedMemory(kMemString);
        {
            ConstantString original;
            original.assign("SharedAcrossThreads", kMemString);
            std::vector<std::thread> threads;
            for (int t = 0; t < 4; ++t)
            {
                threads.emplace_back([&original]() {
                    for (int i = 0; i < 1000; ++i)
                    {
                        ConstantString copy(original);
                        ConstantString second;
                        second = copy;
                    }
                });
            }
            for (std::thread& thread : threads)
                thread.join();
            CHECK_EQUAL("SharedAcrossThreads", original.c_str());
        }
        CHECK_EQUAL(before, GetMemoryManager().GetAllocatedMemory(kMemString));
    }

    TEST(SelfAssignment_LeavesTheTextUnchanged)
    {
        ConstantString str;
        str.assign("KeptThroughSelfAssignment", kMemString);
        const char* const text = str.c_str();
        ConstantString& alias = str;
        str = alias;
        CHECK_EQUAL((const void*)text, (const void*)str.c_str());
        CHECK_EQUAL("KeptThroughSelfAssignment", str.c_str());
    }

    TEST(Cleanup_LeavesTheStringUnset)
    {
        ConstantString str;
        str.assign("data", kMemString);
        str.cleanup();
        CHECK_NULL(str.c_str());
    }
}
