#include "Runtime/Profiler/Recorder.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Testing/Testing.h"

INTEGRATION_TEST_SUITE(Profiling_Recorder)
{
    struct RecorderFixture
    {
        RecorderFixture()
            : manager(kMemTempAlloc)
            , recorder(nullptr)
        {
            profiling::Marker* marker = manager.GetOrCreateMarker(profiling::kInternal, core::string("Test", kMemString), 0);
            recorder = manager.GetOrCreateRecorder(marker);
            recorder->SetEnabled(true);
        }

        // Event types: 0 begins a sample, 1 ends one.
        void Begin(uint64_t ticks) { recorder->Record(ticks, 0); }
        void End(uint64_t ticks) { recorder->Record(ticks, 1); }
        void Sample()
        {
            Begin(GetProfilerTime());
            End(GetProfilerTime());
        }
        void Frame(uint64_t ticks) { recorder->NewFrame(ticks); }
        uint64_t Elapsed() const { return recorder->GetElapsedNanoseconds(); }
        uint64_t Count() const { return recorder->GetSampleBlockCount(); }

        profiling::ProfilerManager manager;
        profiling::Recorder* recorder;
    };

    TEST_FIXTURE(RecorderFixture, Record_AccumulatesTime)
    {
        const uint64_t t = GetProfilerTime();
        Begin(t);
        End(t + 1000000);
        CHECK_EQUAL(0, Elapsed());
        Frame(0);
        CHECK_CLOSE(TimeToNanoseconds(1000000), Elapsed(), 1);
    }

    TEST_FIXTURE(RecorderFixture, NewFrame_WithMissingEndSamples_SlicesSample)
    {
        const uint64_t t = GetProfilerTime();
        Begin(t);
        Frame(t + 500000);
        const uint64_t e1 = Elapsed();
        CHECK_EQUAL(TimeToNanoseconds(500000), e1);
        End(t + 1000000);
        Frame(0);
        const uint64_t e2 = Elapsed();
        CHECK_CLOSE(TimeToNanoseconds(500000), e2, 10);
        CHECK_CLOSE(TimeToNanoseconds(1000000), e1 + e2, 1);
    }

    TEST_FIXTURE(RecorderFixture, Disabling_EnabledRecorder_MakesTimeAvailable)
    {
        const uint64_t t = GetProfilerTime();
        Begin(t);
        End(t + 1000000);
        CHECK_EQUAL(0, Elapsed());
        recorder->SetEnabled(false);
        CHECK_CLOSE(TimeToNanoseconds(1000000), Elapsed(), 1);
    }

    TEST_FIXTURE(RecorderFixture, SetEnable_WithTrue_PreservesData)
    {
        const uint64_t t = GetProfilerTime();
        Begin(t);
        End(t + 1000000);
        CHECK_EQUAL(0, Elapsed());
        recorder->SetEnabled(false);
        recorder->SetEnabled(true);
        CHECK_CLOSE(TimeToNanoseconds(1000000), Elapsed(), 1);
        CHECK_EQUAL(1, Count());
    }

    TEST_FIXTURE(RecorderFixture, SetEnable_WithFalse_ResetsCurrentCounters)
    {
        const uint64_t t = GetProfilerTime();
        Begin(t);
        End(t + 1000000);
        Begin(t + 1000001);
        recorder->SetEnabled(false);
        CHECK_EQUAL(2, Count());
        recorder->SetEnabled(true);
        recorder->SetEnabled(false);
        CHECK_EQUAL(0, Elapsed());
        CHECK_EQUAL(0, Count());
    }

    TEST_FIXTURE(RecorderFixture, Reset_ClearsCurrentFrame)
    {
        Begin(0);
        End(1000000000);
        CHECK_EQUAL(0, Elapsed());
        recorder->Reset();
        Frame(0);
        CHECK_EQUAL(0, Elapsed());
    }

    TEST_FIXTURE(RecorderFixture, Record_DiscardsEndsWithoutBegins)
    {
        End(GetProfilerTime());
        Frame(GetProfilerTime());
        CHECK_EQUAL(0, Elapsed());
        const uint64_t g = GetProfilerTime();
        End(g);
        Begin(g + 1000000);
        End(g + 2000000);
        End(g + 2000000);
        recorder->SetEnabled(false);
        CHECK_CLOSE(TimeToNanoseconds(1000000), Elapsed(), 1);
    }

    TEST_FIXTURE(RecorderFixture, GetSampleCount_WithNoSamples_ReturnsZero)
    {
        CHECK_EQUAL(0, Count());
        Frame(GetProfilerTime());
        CHECK_EQUAL(0, Count());
    }

    TEST_FIXTURE(RecorderFixture, GetSampleCount_ReturnsNumberOfSamplesInPreviousFrame)
    {
        CHECK_EQUAL(0, Count());
        Sample();
        Frame(GetProfilerTime());
        CHECK_EQUAL(1, Count());
        Sample();
        Sample();
        Frame(GetProfilerTime());
        CHECK_EQUAL(2, Count());
    }

    TEST_FIXTURE(RecorderFixture, GetSampleCount_WithUnterminatedSample_IsIncludedInCount)
    {
        Begin(GetProfilerTime());
        Frame(GetProfilerTime());
        CHECK_EQUAL(1, Count());
    }

    TEST_FIXTURE(RecorderFixture, GetSampleCount_EndBlockInFrame_ReturnsOne)
    {
        Begin(GetProfilerTime());
        Frame(GetProfilerTime());
        End(GetProfilerTime());
        Frame(GetProfilerTime());
        CHECK_EQUAL(1, Count());
    }

    TEST_FIXTURE(RecorderFixture, GetSampleCount_IsReset_OnSubsequentFrame)
    {
        Begin(GetProfilerTime());
        End(GetProfilerTime());
        Frame(GetProfilerTime());
        CHECK_EQUAL(1, Count());
        Frame(GetProfilerTime());
        CHECK_EQUAL(0, Count());
    }

    TEST_FIXTURE(RecorderFixture, GetSampleCount_OpenBlockForMultiFrame_ReturnsOne)
    {
        Begin(GetProfilerTime());
        Frame(GetProfilerTime());
        Frame(GetProfilerTime());
        CHECK_EQUAL(1, Count());
    }
}
