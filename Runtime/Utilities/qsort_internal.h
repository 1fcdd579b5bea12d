#pragma once
// The engine's sorts of plain records, all unstable:
//   QSort            introspective quicksort: insertion sort below 32
//                    elements, median of three (a ninther from 66), heap sort
//                    once the depth budget is spent, recursion into the
//                    smaller part only.
//   QSortFast        the same with three-way partitioning, so runs of keys
//                    equal to the pivot drop out of further passes.
//   single job       QSort on a worker behind a fence (QSortSingleJobData).
//   multi-threaded   QSort or QSortFast split over up to four extra jobs
//                    (QSortMultiThreadedImpl, QSortFastMultiThreadedImpl).
//   sort_indices     an index array ordered by a key array.
// Elements are moved by swapping, except that the insertion step shifts
// trivially copyable ones; less is a strict weak ordering (a
// functor or a function pointer), equal is true exactly when neither element
// is less than the other. The budget starts at the element count.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Utilities/BitUtility.h"

#include <stddef.h>
#include <stdint.h>
#include <algorithm>
#include <atomic>
#include <type_traits>
#include <utility>

namespace qsort_internal
{
    const ptrdiff_t kInsertionSortThreshold = 32;

    template<typename T, typename Less>
    inline void MedianOfThreeSwap(T* a, T* b, T* c, Less less)
    {
        using std::swap;
        if (less(*b, *a))
            swap(*a, *b);
        if (less(*c, *b))
            swap(*b, *c);
        if (less(*b, *a))
            swap(*a, *b);
    }

    // n = element count - 1, last = begin + n. The pivot ends up in *last.
    template<typename T, typename Less>
    inline void FindAndMovePivotToLastPosition(T* begin, T* last, ptrdiff_t n, Less less)
    {
        using std::swap;
        T* mid = begin + n / 2;
        if (n > 64)
        {
            const ptrdiff_t step = n >> 3;
            MedianOfThreeSwap(begin, begin + step, begin + 2 * step, less);
            MedianOfThreeSwap(mid - step, mid, mid + step, less);
            MedianOfThreeSwap(last - 2 * step, last - step, last, less);
            MedianOfThreeSwap(begin + step, mid, last - step, less);
        }
        else
        {
            MedianOfThreeSwap(begin, mid, last, less);
        }
        swap(*mid, *last);
    }

    template<typename T, typename Less>
    inline void InsertionSort(T* begin, T* end, Less less)
    {
        using std::swap;
        for (T* p = begin + 1; p < end; ++p)
        {
            if constexpr (std::is_trivially_copyable<T>::value)
            {
                // Holding the element and shifting the greater ones up makes
                // the same comparisons as swapping it down, with a third of
                // the stores.
                if (!less(*p, *(p - 1)))
                    continue;
                const T held = *p;
                T* q = p;
                do
                {
                    *q = *(q - 1);
                    --q;
                } while (q > begin && less(held, *(q - 1)));
                *q = held;
            }
            else
            {
                for (T* q = p; q > begin && less(*q, *(q - 1)); --q)
                    swap(*q, *(q - 1));
            }
        }
    }

    template<typename T, typename Less>
    inline void HeapSort(T* begin, T* end, Less less)
    {
        std::make_heap(begin, end, less);
        std::sort_heap(begin, end, less);
    }

    // The two scans of one partition step with the pivot at index last. With
    // a gatherer, elements equal to the pivot met after a swap are handed to
    // it. Returns the pivot's final index i (the pivot is not moved yet).
    template<typename T, typename Less, typename Gather>
    inline ptrdiff_t PartitionScan(T* a, ptrdiff_t last, Less less, Gather gather)
    {
        using std::swap;
        ptrdiff_t i = 0;
        ptrdiff_t j = last;
        for (;;)
        {
            while (i != last && less(a[i], a[last]))
                ++i;
            --j;
            while (less(a[last], a[j]))
            {
                if (j == 0)
                    return i;
                --j;
            }
            if (i >= j)
                return i;
            swap(a[i], a[j]);
            gather(i, j);
            ++i;
        }
    }

    struct NoGather
    {
        void operator()(ptrdiff_t, ptrdiff_t) const {}
    };

    // One step of QSort: partitions around the chosen pivot; returns its index.
    template<typename T, typename Less>
    inline ptrdiff_t PartitionTwoWay(T* begin, ptrdiff_t count, Less less)
    {
        const ptrdiff_t last = count - 1;
        FindAndMovePivotToLastPosition(begin, begin + last, last, less);
        const ptrdiff_t i = PartitionScan(begin, last, less, NoGather());
        std::swap(begin[i], begin[last]);
        return i;
    }

    // Indices of a three-way step: the lower part is [0, lowerEnd), the upper
    // part [upperBegin, count); keys equal to the pivot lie between.
    struct PartitionBounds
    {
        ptrdiff_t lowerEnd;
        ptrdiff_t upperBegin;
    };

    template<typename T, typename Less, typename Equal>
    inline PartitionBounds PartitionThreeWay(T* a, ptrdiff_t count, Less less, Equal equal)
    {
        using std::swap;
        const ptrdiff_t last = count - 1;
        FindAndMovePivotToLastPosition(a, a + last, last, less);
        ptrdiff_t p = -1;
        ptrdiff_t q = last;
        auto gather = [&](ptrdiff_t i, ptrdiff_t j) {
            if (equal(a[i], a[last]))
            {
                ++p;
                swap(a[p], a[i]);
            }
            if (equal(a[last], a[j]))
            {
                --q;
                swap(a[j], a[q]);
            }
        };
        const ptrdiff_t i = PartitionScan(a, last, less, gather);
        swap(a[i], a[last]);

        PartitionBounds bounds = { i, i + 1 };
        if (p > 0)
        {
            for (ptrdiff_t k = 0; k < p; ++k)
                swap(a[k], a[i - 1 - k]);
            bounds.lowerEnd = i - p;
        }
        if (last - 1 > q)
        {
            const ptrdiff_t moved = last - 1 - q;
            for (ptrdiff_t k = 0; k < moved; ++k)
                swap(a[last - 1 - k], a[i + 1 + k]);
            bounds.upperBegin = i + 1 + moved;
        }
        return bounds;
    }

    // Returns (start of the upper part, last element of the lower part).
    template<typename T, typename Less, typename Equal>
    inline std::pair<T*, T*> Partition3Way(T* begin, T* end, ptrdiff_t count, Less less, Equal equal)
    {
        (void)end;
        const PartitionBounds bounds = PartitionThreeWay(begin, count, less, equal);
        return std::pair<T*, T*>(begin + bounds.upperBegin, begin + bounds.lowerEnd - 1);
    }

    // The loop shared by every form. onSmallerPart(begin, end) receives the
    // smaller part of each step; the loop goes on with the larger one.
    template<bool kThreeWay, typename T, typename Budget, typename Less, typename Equal, typename SmallerPart>
    inline void SortLoop(T* begin, T* end, Budget budget, Less less, Equal equal, SmallerPart onSmallerPart)
    {
        while (end - begin >= kInsertionSortThreshold)
        {
            if (budget < 1)
            {
                HeapSort(begin, end, less);
                return;
            }
            const ptrdiff_t count = end - begin;
            ptrdiff_t lowerEnd;
            ptrdiff_t upperBegin;
            if constexpr (kThreeWay)
            {
                const PartitionBounds bounds = PartitionThreeWay(begin, count, less, equal);
                lowerEnd = bounds.lowerEnd;
                upperBegin = bounds.upperBegin;
            }
            else
            {
                (void)equal;
                lowerEnd = PartitionTwoWay(begin, count, less);
                upperBegin = lowerEnd + 1;
            }
            budget = budget / 2 + budget / 4;
            T* lowerBegin = begin;
            T* lowerStop = begin + lowerEnd;
            T* upperStart = begin + upperBegin;
            if (lowerEnd < count - upperBegin)
            {
                onSmallerPart(lowerBegin, lowerStop);
                begin = upperStart;
            }
            else
            {
                onSmallerPart(upperStart, end);
                end = lowerStop;
            }
        }
        if (end - begin >= 2)
            InsertionSort(begin, end, less);
    }

    struct NoEqual
    {
        template<typename T>
        bool operator()(const T&, const T&) const { return false; }
    };

    template<typename T, typename Budget, typename Less>
    void QSort(T* begin, T* end, Budget budget, Less less)
    {
        SortLoop<false>(begin, end, budget, less, NoEqual(), [less](T* partBegin, T* partEnd) {
            QSort(partBegin, partEnd, Budget(partEnd - partBegin), less);
        });
    }

    template<typename T, typename Budget, typename Less, typename Equal>
    void QSortFast(T* begin, T* end, Budget budget, Less less, Equal equal)
    {
        SortLoop<true>(begin, end, budget, less, equal, [less, equal](T* partBegin, T* partEnd) {
            QSortFast(partBegin, partEnd, Budget(partEnd - partBegin), less, equal);
        });
    }

    // The record of one single-job sort, freed by its job.
    template<typename T, typename Less>
    struct QSortSingleJobData
    {
        T* begin;
        T* end;
        int64_t budget;
        Less less;
        const profiling::Marker* marker;

        static void SortJob(void* userData)
        {
            QSortSingleJobData* data = static_cast<QSortSingleJobData*>(userData);
            const profiling::Marker* marker = data->marker;
            profiler_begin(marker);
            QSort(data->begin, data->end, data->budget, data->less);
            free_alloc_internal(data, kMemTempJobAlloc);
            profiler_end(marker);
        }
    };

    // Sorts [begin, end) with QSort in one job after dependsOn; the range is
    // the job's until outFence completes.
    template<typename T, typename Less>
    void ScheduleQSortSingleJob(JobFence& outFence, T* begin, T* end, int64_t count, Less less, const JobFence& dependsOn,
        const profiling::Marker* marker)
    {
        typedef QSortSingleJobData<T, Less> Data;
        Data* data = static_cast<Data*>(malloc_internal(sizeof(Data), 8, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        new (data) Data{ begin, end, count, less, marker };
        ScheduleJobDependsInternal(outFence, &Data::SortJob, data, dependsOn, kNormalJobPriority);
    }

    template<typename T, typename Less>
    void QSortSingleJob(JobFence& fence, T* begin, T* end, Less less, const JobFence& dependsOn, const profiling::Marker* marker)
    {
        ScheduleQSortSingleJob(fence, begin, end, int64_t(end - begin), less, dependsOn, marker);
    }

    // A sort split over up to four extra jobs. Slots are handed out in
    // increasing order, and a slot is filled only by the caller (before the
    // clean-up job exists) or by the job of a lower slot, so the clean-up job,
    // which waits on the slots in order, always finds each slot's fence final.
    template<typename T, typename Budget, typename Less, typename Equal, bool kThreeWay>
    class QSortJobsImpl
    {
    public:
        static const int kMaxJobs = 4;

        struct JobData
        {
            QSortJobsImpl* owner;
            T* begin;
            T* end;
            Budget budget;
            JobFence fence;
            JobFence dependsOn;
        };

        static void Sort(JobFence& fence, T* begin, T* end, Budget budget, Less less, Equal equal, const JobFence& dependsOn,
            const profiling::Marker* marker)
        {
            QSortJobsImpl* record = static_cast<QSortJobsImpl*>(
                malloc_internal(sizeof(QSortJobsImpl), 8, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            new (record) QSortJobsImpl(marker, JobLimitFor(end - begin), less, equal);
            profiler_begin(marker);
            if (end - begin < kInsertionSortThreshold || !record->TryScheduleSlot(begin, end, budget, dependsOn))
                record->SortMultiThreadedInternal(begin, end, budget, dependsOn);
            ScheduleJobDependsInternal(fence, &QSortJobsImpl::CleanupJob, record, dependsOn, kNormalJobPriority);
            profiler_end(marker);
        }

        // floor(log2(count)) - 5 clamped to 0..4, on the 32-bit count.
        static int JobLimitFor(ptrdiff_t count)
        {
            const int limit = HighestBit(uint32_t(count)) - 5;
            return limit < 0 ? 0 : (limit > kMaxJobs ? kMaxJobs : limit);
        }

        int GetUsedSlotCount() const
        {
            const int index = m_SlotIndex.load();
            return index + 1 < m_JobLimit ? index + 1 : m_JobLimit;
        }

    private:
        QSortJobsImpl(const profiling::Marker* marker, int jobLimit, Less less, Equal equal)
            : m_Marker(marker)
            , m_SlotIndex(-1)
            , m_JobLimit(jobLimit)
            , m_Less(less)
            , m_Equal(equal)
        {
            for (JobData& slot : m_Slots)
            {
                slot.owner = this;
                slot.begin = nullptr;
                slot.end = nullptr;
                slot.budget = 0;
            }
        }

        // False when every slot is taken: the caller sorts the part itself.
        bool TryScheduleSlot(T* begin, T* end, Budget budget, const JobFence& dependsOn)
        {
            const int index = m_SlotIndex.fetch_add(1) + 1;
            if (index >= m_JobLimit)
            {
                m_SlotIndex.store(m_JobLimit);
                return false;
            }
            JobData& slot = m_Slots[index];
            slot.begin = begin;
            slot.end = end;
            slot.budget = budget;
            slot.dependsOn = dependsOn;
            ScheduleJobDependsInternal(slot.fence, &QSortJobsImpl::SortJob, &slot, dependsOn, kNormalJobPriority);
            return true;
        }

        void SortSerially(T* begin, T* end, Budget budget)
        {
            if constexpr (kThreeWay)
                QSortFast(begin, end, budget, m_Less, m_Equal);
            else
                QSort(begin, end, budget, m_Less);
        }

        void SortMultiThreadedRegion(T* begin, T* end, const JobFence& dependsOn)
        {
            const Budget count = Budget(end - begin);
            if (count < kInsertionSortThreshold || !TryScheduleSlot(begin, end, count, dependsOn))
                SortSerially(begin, end, count);
        }

        void SortMultiThreadedInternal(T* begin, T* end, Budget budget, const JobFence& dependsOn)
        {
            SortLoop<kThreeWay>(begin, end, budget, m_Less, m_Equal, [this, &dependsOn](T* partBegin, T* partEnd) {
                SortMultiThreadedRegion(partBegin, partEnd, dependsOn);
            });
        }

        static void SortJob(void* userData)
        {
            JobData* slot = static_cast<JobData*>(userData);
            QSortJobsImpl* owner = slot->owner;
            profiler_begin(owner->m_Marker);
            owner->SortMultiThreadedInternal(slot->begin, slot->end, slot->budget, slot->dependsOn);
            profiler_end(owner->m_Marker);
        }

        static void CleanupJob(void* userData)
        {
            QSortJobsImpl* record = static_cast<QSortJobsImpl*>(userData);
            const profiling::Marker* marker = record->m_Marker;
            profiler_begin(marker);
            for (JobData& slot : record->m_Slots)
            {
                if (!IsFenceEmpty(slot.fence))
                    SyncFence(slot.fence);
            }
            record->~QSortJobsImpl();
            free_alloc_internal(record, kMemTempJobAlloc);
            profiler_end(marker);
        }

        const profiling::Marker* m_Marker;
        JobData m_Slots[kMaxJobs];
        std::atomic<int> m_SlotIndex;
        int m_JobLimit;
        Less m_Less;
        Equal m_Equal;
    };

    template<typename T, typename Budget, typename Less>
    using QSortMultiThreadedImpl = QSortJobsImpl<T, Budget, Less, NoEqual, false>;
    template<typename T, typename Budget, typename Less, typename Equal>
    using QSortFastMultiThreadedImpl = QSortJobsImpl<T, Budget, Less, Equal, true>;

    // fence receives the clean-up job's fence, complete once the whole range
    // is sorted. Below 64 elements the range is sorted during the call without
    // waiting for dependsOn: its data must be complete by then.
    template<typename T, typename Budget, typename Less>
    void QSortMultiThreaded(JobFence& fence, T* begin, T* end, Budget budget, Less less, const JobFence& dependsOn,
        const profiling::Marker* marker)
    {
        QSortMultiThreadedImpl<T, Budget, Less>::Sort(fence, begin, end, budget, less, NoEqual(), dependsOn, marker);
    }

    template<typename T, typename Budget, typename Less, typename Equal>
    void QSortFastMultiThreaded(JobFence& fence, T* begin, T* end, Budget budget, Less less, Equal equal, const JobFence& dependsOn,
        const profiling::Marker* marker)
    {
        QSortFastMultiThreadedImpl<T, Budget, Less, Equal>::Sort(fence, begin, end, budget, less, equal, dependsOn, marker);
    }
}

// indices[i] = i, then ordered so that keys[indices[0]] <= keys[indices[1]] <= ...
template<typename Key, typename Index>
void sort_indices(const Key* keys, Index* indices, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        indices[i] = Index(i);
    std::sort(indices, indices + count, [keys](Index a, Index b) { return keys[a] < keys[b]; });
}
