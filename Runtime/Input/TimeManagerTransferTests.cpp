#include "Runtime/Testing/Testing.h"

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeManagerTestFixture.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"

#include <stdint.h>
#include <string.h>

namespace
{
    using namespace TimeManagerTesting;
    using namespace StreamedBinaryTestSupport;

    // The manager's settings or its state record as a value the streamed
    // helpers write and read.
    struct SettingsOf
    {
        TimeManager& manager;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { manager.VirtualRedirectTransfer(transfer); }
    };

    struct StateOf
    {
        TimeManager& manager;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { manager.VirtualTransferState(transfer); }
    };

    // Bytes appended in the order of the record's table, as the machine stores them.
    struct ByteRecord
    {
        template<class T>
        ByteRecord& Add(T value)
        {
            uint8_t raw[sizeof(T)];
            memcpy(raw, &value, sizeof(T));
            for (uint8_t byte : raw)
                bytes.push_back(byte);
            return *this;
        }

        ByteRecord& AddHolder(double current, double last, double unscaled, float delta, float unscaledDelta, float smooth, float weight,
            float inverse)
        {
            return Add(current).Add(last).Add(unscaled).Add(delta).Add(unscaledDelta).Add(smooth).Add(weight).Add(inverse);
        }

        dynamic_array<uint8_t> bytes { kMemTempAlloc };
    };
}

UNIT_TEST_SUITE(TimeManagerTransfer)
{
    TEST_FIXTURE(TimeManagerFixture, DefaultSettings_StreamAsTheFourFloatsInOrder)
    {
        timeManager->Reset();
        SettingsOf settings { *timeManager };
        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteTypeToVector(settings, &written);
        CHECK_EQUAL("0AD7A33CABAAAA3E0000803F8FC2F53C", HexFromBytes(written));
    }

    TEST_FIXTURE(TimeManagerFixture, StreamedSettings_AreReadInTheFieldOrder)
    {
        // 0.05, 0.25, 1.5 and 0.125.
        dynamic_array<uint8_t> bytes = BytesFromHex("CDCC4C3D 0000803E 0000C03F 0000003E");
        SettingsOf settings { *timeManager };
        CHECK_EQUAL(16u, ReadTypeFromBytes(settings, bytes));
        CHECK_EQUAL(0.05f, timeManager->GetFixedDeltaTime());
        CHECK_EQUAL(0.25f, timeManager->GetMaximumDeltaTime());
        CHECK_EQUAL(1.5f, timeManager->GetTimeScale());
        CHECK_EQUAL(0.125f, timeManager->GetMaximumParticleDeltaTime());
    }

    TEST_FIXTURE(TimeManagerFixture, SettingsStoredWithoutSomeFields_KeepTheOthersUnderTheTypeTreeReader)
    {
        using namespace TypeTreeTestSupport;
        // An older layout: only the time scale and the fixed step, in the
        // other order.
        TypeTree tree(kMemTypeTree);
        const TypeTreeIterator root = SetRoot(tree, "TimeManager", "Base", 8);
        AddChild(tree, root, "float", "m_TimeScale", 4);
        AddChild(tree, root, "float", "Fixed Timestep", 4);
        dynamic_array<uint8_t> bytes = BytesFromHex("0000C03F CDCC4C3D");

        timeManager->Reset();
        const float maximumDelta = timeManager->GetMaximumDeltaTime();
        const float maximumParticleDelta = timeManager->GetMaximumParticleDeltaTime();
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, static_cast<int64_t>(bytes.size()), kNoTransferInstructionFlags, kMemDefault).InitRead(source, 0, bytes.size());
        timeManager->VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
        CHECK_EQUAL(1.5f, timeManager->GetTimeScale());
        CHECK_EQUAL(0.05f, timeManager->GetFixedDeltaTime());
        CHECK_EQUAL(maximumDelta, timeManager->GetMaximumDeltaTime());
        CHECK_EQUAL(maximumParticleDelta, timeManager->GetMaximumParticleDeltaTime());
    }

    TEST_FIXTURE(TimeManagerFixture, StoredStepsOutOfRange_AreCorrectedByCheckConsistency_AndAwakeFromLoad)
    {
        struct Case
        {
            const char* bytes;
            float fixedDeltaTime;
            float maximumDeltaTime;
            float maximumParticleDeltaTime;
        };
        const Case cases[] = {
            // "Fixed Timestep" 0, the other three the defaults.
            { "00000000 ABAAAA3E 0000803F 8FC2F53C", 0.0001f, 0.33333334f, 0.03f },
            // 20, 0.5, 1, 0.03.
            { "0000A041 0000003F 0000803F 8FC2F53C", 10.0f, 10.0f, 10.0f },
            // 0.1, 0.05, 1, 0.01.
            { "CDCCCC3D CDCC4C3D 0000803F 0AD7233C", 0.1f, 0.1f, 0.1f },
        };
        for (const Case& c : cases)
        {
            dynamic_array<uint8_t> bytes = BytesFromHex(c.bytes);
            SettingsOf settings { *timeManager };
            ReadTypeFromBytes(settings, bytes);
            timeManager->CheckConsistency();
            timeManager->AwakeFromLoad(kDefaultAwakeFromLoad);
            CHECK_EQUAL(c.fixedDeltaTime, timeManager->GetFixedDeltaTime());
            CHECK_EQUAL(c.maximumDeltaTime, timeManager->GetMaximumDeltaTime());
            CHECK_EQUAL(c.maximumParticleDeltaTime, timeManager->GetMaximumParticleDeltaTime());
            CHECK_EQUAL(c.fixedDeltaTime, timeManager->GetFixedTimeHolder().m_SmoothDeltaTime);
            CHECK_EQUAL(1.0f / c.fixedDeltaTime, timeManager->GetFixedTimeHolder().m_InvDeltaTime);
        }
    }

    TEST_FIXTURE(TimeManagerFixture, ShortSettings_AreReportedAsCorrupted_AndStillPassTheConsistencyCheck)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("CDCC4C3D 0000803E");
        SettingsOf settings { *timeManager };
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "The file 'MemoryStream' is corrupted! Remove it and launch ozmar again!\n[Position out of bounds!]");
        ReadTypeFromBytes(settings, bytes);
        timeManager->CheckConsistency();
        CHECK_EQUAL(0.05f, timeManager->GetFixedDeltaTime());
        CHECK_EQUAL(0.25f, timeManager->GetMaximumDeltaTime());
        CHECK_EQUAL(0.05f, timeManager->GetMaximumParticleDeltaTime());
    }

    TEST_FIXTURE(TimeManagerFixture, StateRecord_IsWrittenFieldAfterFieldWithoutPadding)
    {
        timeManager->SetTimeScale(1.5f);
        timeManager->SetCaptureDeltaTime(0.25f);
        RunFirstTwoUpdates();
        UpdateAfter(0.1);
        timeManager->StepFixedTime();
        timeManager->StartSyncFrame();

        const TimeManager::TimeHolder& d = timeManager->GetDynamicTimeHolder();
        const TimeManager::TimeHolder& f = timeManager->GetFixedTimeHolder();
        const TimeManager::TimeHolder& a = timeManager->GetActiveTimeHolder();
        ByteRecord expected;
        expected.Add(uint8_t(1)).Add(uint8_t(0)).Add(uint8_t(0)); // skip pending: capture never clears it
        expected.Add(int32_t(3)).Add(int32_t(3)).Add(int32_t(0)).Add(0.25f);
        expected.Add(FakeClock::now - d.m_CurFrameTime).Add(100.0).Add(0.0);
        expected.Add(uint8_t(0)).Add(uint8_t(1)).Add(1.5f).Add(0.33333334f).Add(0.03f);
        expected.Add(FakeClock::now);
        for (const TimeManager::TimeHolder* h : { &d, &f, &a })
            expected.AddHolder(h->m_CurFrameTime, h->m_LastFrameTime, h->m_UnscaledTime, h->m_DeltaTime, h->m_UnscaledDeltaTime,
                h->m_SmoothDeltaTime, h->m_SmoothingWeight, h->m_InvDeltaTime);
        CHECK_EQUAL(197u, expected.bytes.size());

        StateOf state { *timeManager };
        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteTypeToVector(state, &written);
        CHECK_EQUAL(HexFromBytes(expected.bytes), HexFromBytes(written));
    }

    TEST_FIXTURE(TimeManagerFixture, StateRecord_ReadFromTheMaster_TakesOverItsWholeState)
    {
        ByteRecord record;
        record.Add(uint8_t(0)).Add(uint8_t(0)).Add(uint8_t(1));
        record.Add(int32_t(41)).Add(int32_t(40)).Add(int32_t(0)).Add(0.0f);
        record.Add(90.0).Add(80.0).Add(-5.0);
        record.Add(uint8_t(1)).Add(uint8_t(0)).Add(2.0f).Add(0.5f).Add(0.25f);
        record.Add(123.5);
        record.AddHolder(10.0, 9.98, 20.0, 0.02f, 0.01f, 0.02f, 1.0f, 50.0f);
        record.AddHolder(9.96, 9.94, 19.97, 0.02f, 0.01f, 0.02f, 0.0f, 50.0f);
        record.AddHolder(10.0, 9.98, 20.0, 0.02f, 0.01f, 0.02f, 1.0f, 50.0f);

        StateOf state { *timeManager };
        CHECK_EQUAL(197u, ReadTypeFromBytes(state, record.bytes));
        CHECK_EQUAL(41, timeManager->GetFrameCount());
        CHECK_EQUAL(40, timeManager->GetRenderedFrameCount());
        CHECK_EQUAL(2.0f, timeManager->GetTimeScale());
        CHECK_EQUAL(0.5f, timeManager->GetMaximumDeltaTime());
        CHECK_EQUAL(0.25f, timeManager->GetMaximumParticleDeltaTime());
        CHECK_EQUAL(123.5, timeManager->GetFrameStartTime());
        CHECK_EQUAL(10.0, timeManager->GetCurTime());
        CHECK_EQUAL(5.0, timeManager->GetTimeSinceLevelLoad());
        CHECK_EQUAL(9.96, timeManager->GetFixedTime());
        CHECK_EQUAL(19.97, timeManager->GetFixedUnscaledTime());
        CHECK_EQUAL(FakeClock::now - 80.0, timeManager->GetRealtime());
        CHECK(timeManager->IsPaused());

        // A paused manager only counts frames.
        UpdateAfter(1.0);
        CHECK_EQUAL(42, timeManager->GetFrameCount());
        CHECK_EQUAL(10.0, timeManager->GetCurTime());
        CHECK_EQUAL(20.0, timeManager->GetUnscaledTime());

        // Written back, the record is the same bytes.
        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteTypeToVector(state, &written);
        CHECK_EQUAL(197u, written.size());
        record.bytes[3] = 42;
        record.bytes[7] = 41;
        CHECK_EQUAL(HexFromBytes(record.bytes), HexFromBytes(written));
    }
}
