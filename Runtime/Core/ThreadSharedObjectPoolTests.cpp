#include "Runtime/Core/ThreadSharedObjectPool.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <atomic>

namespace ThreadSharedObjectPoolTests
{
    std::atomic<int32_t> sLiveObjCounter(0);

    class PooledObj : public ThreadSharedObject<PooledObj>
    {
    public:
        PooledObj(const MemLabelId& label, ThreadSharedObjectPool<PooledObj>* pool)
            : ThreadSharedObject<PooledObj>(label, pool)
        {
            sLiveObjCounter.fetch_add(1);
        }
        ~PooledObj() { sLiveObjCounter.fetch_add(-1); }
    };
}

UNIT_TEST_SUITE(ThreadSharedObjectPool)
{
    using ThreadSharedObjectPoolTests::PooledObj;
    using ThreadSharedObjectPoolTests::sLiveObjCounter;

    TEST(SingleThreadedPool)
    {
        sLiveObjCounter = 0;
        ThreadSharedObjectPool<PooledObj>* pool = new ThreadSharedObjectPool<PooledObj>(kMemThread);
        dynamic_array<PooledObj*>* objects = new dynamic_array<PooledObj*>(16, kMemTempAlloc);
        dynamic_array<PooledObj*>& slots = *objects;

        for (int i = 0; i < 16; ++i)
            slots[i] = pool->Get();
        CHECK_EQUAL(16, int(sLiveObjCounter));

        for (int i = 0; i < 8; ++i)
        {
            slots[i]->Release();
            slots[i] = nullptr;
        }
        CHECK_EQUAL(16, int(sLiveObjCounter));

        for (int i = 0; i < 8; ++i)
            slots[i] = pool->Get();
        CHECK_EQUAL(16, int(sLiveObjCounter));

        for (int i = 8; i < 16; ++i)
        {
            slots[i]->Release();
            slots[i] = nullptr;
        }
        CHECK_EQUAL(16, int(sLiveObjCounter));

        pool->Clear();
        CHECK_EQUAL(8, int(sLiveObjCounter));
        pool->Clear();
        CHECK_EQUAL(8, int(sLiveObjCounter));

        for (int i = 0; i < 8; ++i)
        {
            slots[i]->Release();
            slots[i] = nullptr;
        }
        CHECK_EQUAL(8, int(sLiveObjCounter));

        pool->Clear();
        CHECK_EQUAL(0, int(sLiveObjCounter));

        delete objects;
        delete pool;
    }
}
