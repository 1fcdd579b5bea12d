#include "Runtime/Profiler/MemoryProfiler.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Testing/Testing.h"

#include <vector>

namespace
{
    typedef std::vector<int, stl_allocator<int, kMemDefaultId, 16> > IV;
    typedef std::vector<IV, stl_allocator<IV, kMemDefaultId, 16> > VV;

    AllocationRootReference* Lookup(const AllocationRootWithSalt& root)
    {
        return MemoryProfiler::s_MemoryProfiler != nullptr ? MemoryProfiler::s_MemoryProfiler->LookupRootReference(root) : nullptr;
    }

    void* NewRoot(size_t size)
    {
        return operator new(size, kMemDefault, 16, "", "", __FILE__, __LINE__);
    }
}

UNIT_TEST_SUITE(MemoryProfiler)
{
    TEST(GetRelatedMemorySize_AllocationsFromInsideStlAreAccountedFor)
    {
        VV* v = new (NewRoot(sizeof(VV))) VV();
        pop_allocation_root();
        v->resize(10);
        size_t expected = 32 + v->capacity() * 32;
        for (IV& e : *v)
        {
            const MemLabelId label = CreateMemLabel(kMemDefaultId, v);
            const bool pushed = push_allocation_root(label, false);
            e.resize(10);
            if (pushed)
                pop_allocation_root();
            expected += e.capacity() * 4;
        }
        AllocationRootReference* root = Lookup(CreateMemLabel(kMemDefaultId, v).m_RootReference);
        CHECK_EQUAL(expected, root != nullptr ? size_t(root->m_AccumulatedSize.load()) : size_t(0));
        v->~VV();
        free_alloc_internal(v, kMemDefault);
    }

    TEST(DoesNotCrashIfAllocOwnerDisappearsBeforeNestedAllocationsFromStl)
    {
        void* o = NewRoot(4);
        pop_allocation_root();
        const MemLabelId label = CreateMemLabel(kMemDefaultId, o);
        const bool pushed = push_allocation_root(label, false);
        IV* w = new (kMemDefault, 8, __FILE__, __LINE__) IV();
        w->resize(10);
        free_alloc_internal(o, kMemDefault);
        w->~IV();
        free_alloc_internal(w, kMemDefault);
        if (pushed)
            pop_allocation_root();
    }

    TEST(CachedRootOwnerIsValidAfterRootDeletion)
    {
        void* o = NewRoot(4);
        pop_allocation_root();
        const MemLabelId label = CreateMemLabel(kMemDefaultId, o);
        AllocationRootReference* rootRef = Lookup(label.m_RootReference);
        CHECK(rootRef != NULL);
        free_alloc_internal(o, kMemDefault);
        rootRef = Lookup(label.m_RootReference);
        CHECK(rootRef == NULL);
    }

    TEST(ObjectRootReferenceIsValidAfterRootDeletion)
    {
        void* o = NewRoot(4);
        pop_allocation_root();
        const MemLabelId label = CreateMemLabel(kMemDefaultId, o);
        void* n = operator new(4, label, 4, __FILE__, __LINE__);
        free_alloc_internal(o, kMemDefault);
        const AllocationRootWithSalt r = get_root_reference(n, kMemDefault);
        AllocationRootReference* rootRef = Lookup(r);
        CHECK(rootRef != NULL);
        free_alloc_internal(n, kMemDefault);
    }

    TEST(CheckRootReferenceFreelist)
    {
        void* a = NewRoot(4);
        pop_allocation_root();
        const AllocationRootWithSalt firstRootRef = get_root_reference(a, kMemDefault);
        free_alloc_internal(a, kMemDefault);
        void* b = NewRoot(4);
        pop_allocation_root();
        const AllocationRootWithSalt secondRootRef = get_root_reference(b, kMemDefault);
        free_alloc_internal(b, kMemDefault);
        CHECK(firstRootRef.m_RootReferenceIndex == secondRootRef.m_RootReferenceIndex);
        CHECK(firstRootRef.m_Salt != secondRootRef.m_Salt);
    }
}
