#include "Runtime/PluginInterface/PluginInterfaceGraphics.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/PluginInterface/PluginInterfaceRecordLayout.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    IOzmarGraphics& Graphics()
    {
        return *reinterpret_cast<IOzmarGraphics*>(GetOzmarInterfaces()->GetInterfaceSplit(OZMAR_IOZMARGRAPHICS_GUID_HIGH, OZMAR_IOZMARGRAPHICS_GUID_LOW));
    }

    // Nothing else of the test run reserves event identifiers before this
    // suite's first test, so a child forked here starts from the process's
    // first value. Reserves through the record as a C plug-in would.
    void ReserveInFreshProcess(void*)
    {
        IOzmarInterfaces* interfaces = GetOzmarInterfaces();
        const int32_t current = CReserveEventIDRange(interfaces, 0);
        const int32_t one = CReserveEventIDRange(interfaces, 1);
        const int32_t three = CReserveEventIDRange(interfaces, 3);
        const int32_t negative = CReserveEventIDRange(interfaces, -5);
        const int32_t next = CReserveEventIDRange(interfaces, 1);
        printf("%d %d %d %d %d\n", current, one, three, negative, next);
    }

    void RendererAfterInitializeEvent(void*)
    {
        printf("before %d\n", int(Graphics().GetRenderer()));
        SetPluginGraphicsRenderer(kOzmarGfxRendererVulkan);
        printf("after %d\n", int(Graphics().GetRenderer()));
    }

    std::vector<int> s_Events;
    void RecordEvent(OzmarGfxDeviceEventType eventType) { s_Events.push_back(int(eventType)); }
    void OtherListener(OzmarGfxDeviceEventType) {}
}

UNIT_TEST_SUITE(PluginInterfaceGraphics)
{
    TEST(ReserveEventIDRange_InAFreshProcess_StartsAfterTheEnginesEvents_AndANegativeCountReservesNothing)
    {
        const ChildProcessResult result = RunInChildProcess(&ReserveInFreshProcess, nullptr);
        CHECK(result.exited && result.exitCode == 0);
        CHECK(result.output.find("11 12 15 15 16\n") != std::string::npos);
    }

    TEST(GetRenderer_IsTheNullRenderer_UntilADeviceInitialisationNamesAnother)
    {
        const ChildProcessResult result = RunInChildProcess(&RendererAfterInitializeEvent, nullptr);
        CHECK(result.output.find("before 4\nafter 21\n") != std::string::npos);
    }

    TEST(DeviceEventCallbacks_ReceiveTheEngineEvents_UntilUnregistered)
    {
        s_Events.clear();
        Graphics().RegisterDeviceEventCallback(&RecordEvent);
        INVOKE_GLOBAL_CALLBACK(pluginGraphicsDeviceEvent, kOzmarGfxDeviceEventInitialize);
        INVOKE_GLOBAL_CALLBACK(pluginGraphicsDeviceEvent, kOzmarGfxDeviceEventShutdown);
        Graphics().UnregisterDeviceEventCallback(&RecordEvent);
        INVOKE_GLOBAL_CALLBACK(pluginGraphicsDeviceEvent, kOzmarGfxDeviceEventInitialize);
        CHECK_EQUAL(2u, unsigned(s_Events.size()));
        CHECK(s_Events == std::vector<int>({ 0, 1 }));
        std::vector<int>().swap(s_Events);
    }

    TEST(RegisterDeviceEventCallback_PastTheLimit_LogsAnErrorAndAddsNothing)
    {
        PluginCallbackArray1<OzmarGfxDeviceEventType>& array = GlobalCallbacks::Get().pluginGraphicsDeviceEvent;
        const uint32_t before = array.GetNumRegistered();
        for (uint32_t i = before; i < kMaxCallback; ++i)
            Graphics().RegisterDeviceEventCallback(&OtherListener);
        CHECK_EQUAL(unsigned(kMaxCallback), unsigned(array.GetNumRegistered()));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Callback registration failed. Increase kMaxCallback.");
        Graphics().RegisterDeviceEventCallback(&RecordEvent);
        CHECK_EQUAL(unsigned(kMaxCallback), unsigned(array.GetNumRegistered()));
        CHECK(!array.IsRegistered(&RecordEvent));
        for (uint32_t i = before; i < kMaxCallback; ++i)
            Graphics().UnregisterDeviceEventCallback(&OtherListener);
        CHECK_EQUAL(before, array.GetNumRegistered());
    }

    TEST(ReserveEventIDRange_From8Threads_HandsOutDisjointRanges)
    {
        const int kThreads = 8;
        const int kReservationsPerThread = 500;
        std::vector<std::vector<std::pair<int32_t, int32_t> > > ranges(kThreads);
        const int32_t start = Graphics().ReserveEventIDRange(0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([t, &ranges]() {
                for (int i = 0; i < kReservationsPerThread; ++i)
                {
                    const int32_t count = 1 + (t + i) % 3;
                    const int32_t end = Graphics().ReserveEventIDRange(count);
                    ranges[t].push_back(std::make_pair(end - count, end));
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        std::vector<std::pair<int32_t, int32_t> > all;
        int64_t total = 0;
        for (const auto& perThread : ranges)
        {
            for (const auto& range : perThread)
            {
                all.push_back(range);
                total += range.second - range.first;
            }
        }
        std::sort(all.begin(), all.end());
        CHECK_EQUAL(start, all.front().first);
        bool contiguous = true;
        for (size_t i = 1; i < all.size(); ++i)
            contiguous = contiguous && all[i].first == all[i - 1].second;
        CHECK(contiguous);
        CHECK_EQUAL(int64_t(start) + total, int64_t(all.back().second));
        CHECK_EQUAL(all.back().second, Graphics().ReserveEventIDRange(0));
    }
}
