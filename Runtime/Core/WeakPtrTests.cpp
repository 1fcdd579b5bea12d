#include "Runtime/Core/WeakPtr.h"
#include "Runtime/Testing/Testing.h"

#include <thread>
#include <vector>

// Weak pointers: their target's death, the record's lifetime and the leak
// counters, also with copies made and dropped on several threads.
UNIT_TEST_SUITE(WeakPtr)
{
    class Target
    {
    public:
        Target() : m_Weak(WeakPtr<Target>::CreateSharedData(this, kMemTempAlloc)) {}
        ~Target()
        {
            m_Weak->ClearTarget();
            m_Weak->Release();
        }

        WeakPtr<Target> GetWeakPtr() const { return WeakPtr<Target>(m_Weak); }

    private:
        WeakPtr<Target>::SharedData* m_Weak;
    };

    TEST(WeakPtr_ReportsTheTargetWhileItLives_AndNullAfterwards)
    {
        const int32_t liveBefore = WeakPtrSharedData::GetLiveCount();
        Target* target = new Target();
        WeakPtr<Target> weak = target->GetWeakPtr();
        CHECK_EQUAL(target, weak.Get());
        CHECK_EQUAL(2, weak.GetSharedData()->GetRefCount());
        delete target;
        CHECK_NULL(weak.Get());
        // The record lives on for the weak pointer.
        CHECK_EQUAL(1, weak.GetSharedData()->GetRefCount());
        CHECK_EQUAL(liveBefore + 1, WeakPtrSharedData::GetLiveCount());
        weak = WeakPtr<Target>();
        CHECK_EQUAL(liveBefore, WeakPtrSharedData::GetLiveCount());
    }

    TEST(Copies_AddReferences_AndAssignmentDropsTheOldRecord)
    {
        const int32_t liveBefore = WeakPtr<Target>::SharedData::GetLiveCount();
        Target first;
        WeakPtr<Target> a = first.GetWeakPtr();
        {
            WeakPtr<Target> b(a);
            CHECK_EQUAL(3, a.GetSharedData()->GetRefCount());
            Target* second = new Target();
            b = second->GetWeakPtr();
            CHECK_EQUAL(2, a.GetSharedData()->GetRefCount());
            CHECK_EQUAL(second, b.Get());
            delete second;
            CHECK_NULL(b.Get());
            CHECK_EQUAL(liveBefore + 2, WeakPtr<Target>::SharedData::GetLiveCount());
            const WeakPtr<Target>& itself = b;
            b = itself;
            CHECK_EQUAL(1, b.GetSharedData()->GetRefCount());
        }
        CHECK_EQUAL(liveBefore + 1, WeakPtr<Target>::SharedData::GetLiveCount());
        CHECK_EQUAL(&first, a.Get());
    }

    TEST(ReferencesFromManyThreads_AreCountedExactly)
    {
        Target* target = new Target();
        const WeakPtr<Target> shared = target->GetWeakPtr();
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
        {
            threads.emplace_back([&shared] {
                for (int i = 0; i < 2000; ++i)
                {
                    WeakPtr<Target> copy(shared);
                    WeakPtr<Target> other;
                    other = copy;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        CHECK_EQUAL(2, shared.GetSharedData()->GetRefCount());
        delete target;
        CHECK_NULL(shared.Get());
    }
}
