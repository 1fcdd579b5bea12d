#include "External/plinth/PAL_Process.h"
#include "External/plinth/PAL_TLS.h"
#include "External/plinth/PAL_Timer.h"
#include "Runtime/Testing/Testing.h"

#include <pthread.h>

namespace PlinthTestsDetail
{
    struct AbortRecord
    {
        int calls;
        int32_t errorCode;
    };

    bool HandleAbort(int32_t errorCode, void* context)
    {
        AbortRecord* record = static_cast<AbortRecord*>(context);
        ++record->calls;
        record->errorCode = errorCode;
        return true;
    }
}

using namespace PlinthTestsDetail;

UNIT_TEST_SUITE(Plinth)
{
    TEST(ShimmableAbort_WithAHandlerThatHandlesIt_DoesNotEndTheProcess)
    {
        AbortRecord record = { 0, 0 };
        PAL_Process_SetAbortHandler(&HandleAbort, &record);
        ShimmableAbort(kPAL_AbortTLSAllocFailed);
        PAL_Process_SetAbortHandler(nullptr, nullptr);
        CHECK_EQUAL(1, record.calls);
        CHECK_EQUAL(16777217, record.errorCode);
    }

    TEST(TLS_NewSlot_ReadsNull_UntilWritten)
    {
        const PAL_TLSKey key = PAL_TLS_Alloc();
        CHECK(key != -1);
        CHECK_NULL(pthread_getspecific(static_cast<pthread_key_t>(key)));
        int value = 0;
        pthread_setspecific(static_cast<pthread_key_t>(key), &value);
        CHECK_EQUAL(static_cast<void*>(&value), pthread_getspecific(static_cast<pthread_key_t>(key)));
        PAL_TLS_Free(key);
    }

    TEST(Timer_RatioIsOneToOne_AndTheTimeSinceStartupGrows)
    {
        const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
        CHECK_EQUAL(1u, ratio.numerator);
        CHECK_EQUAL(1u, ratio.denominator);
        CHECK_EQUAL(1.0, plinth::TimePoint::s_toNanosecondsConversionFactor);

        const double first = PAL_Timer_GetTimeSinceStartupInSeconds();
        const uint64_t ticks = PAL_Timer_GetHighPrecisionTimerTicks();
        while (PAL_Timer_GetHighPrecisionTimerTicks() - ticks < 1000000)
        {
        }
        const double second = PAL_Timer_GetTimeSinceStartupInSeconds();
        CHECK(first > 0.0);
        CHECK(second - first >= 0.001);
    }
}
