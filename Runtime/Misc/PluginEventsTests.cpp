// Device events, render markers and audio effect definitions reaching the
// fixture plug-ins; the rendering thread walking the registry while the main
// thread registers. Each case runs in a forked child: plug-ins stay
// registered for the life of the process.
#include "Runtime/Misc/PluginEvents.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/NativePlugins.h"
#include "Runtime/Misc/PluginTestSupport.h"
#include "Runtime/PluginInterface/PluginInterfaceGraphics.h"
#include "Runtime/Testing/Testing.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
    std::string s_EngineEvents;

    void RecordEngineEvent(OzmarGfxDeviceEventType event)
    {
        s_EngineEvents += std::to_string(int(event)) + " ";
    }

    void LoadFooOnFirstEvent(OzmarGfxDeviceEventType event)
    {
        RecordEngineEvent(event);
        FindAndLoadOzmarPlugin("foo", nullptr);
    }

    int CurrentRenderer()
    {
        return int(GetOzmarGraphicsInterface()->GetRenderer());
    }

    // A child with foo, baz and B in the data folder, the fixtures'
    // reports going to the call log; the child's output.
    typedef void (*Body)(const std::string& folder, void* userData);

    std::string RunWithPlugins(Body body)
    {
        struct Child
        {
            static void Run(const std::string& folder, void* userData)
            {
                if (!InstallPluginSink(folder + "/Plugins/x86_64/libfoo.so") || !InstallPluginSink(folder + "/Plugins/x86_64/libbaz.so"))
                {
                    ReportLine("no sink");
                    return;
                }
                (*static_cast<Body*>(userData))(folder, nullptr);
            }
        };
        return RunWithDataFolder({ "Plugins/x86_64/libfoo.so<foo", "Plugins/x86_64/libbaz.so<baz", "Plugins/x86_64/libB.so<B" },
            &Child::Run, &body);
    }

    void MarkersWithAndWithoutDevice(const std::string&, void*)
    {
        FindAndLoadOzmarPlugin("foo", nullptr);
        FindAndLoadOzmarPlugin("B", nullptr);
        FindAndLoadOzmarPlugin("baz", nullptr);
        PluginCalls().clear();
        PluginsRenderMarker(3);
        ReportLine("without device[%s]", PluginCalls().c_str());

        RecordingGfxDevice device(kGfxRendererOpenGLCore);
        SetPluginCallDevice(&device);
        PluginsRenderMarker(7);
        SetPluginCallDevice(nullptr);
        ReportLine("with device[%s]", device.GetCalls().c_str());
    }
}

INTEGRATION_TEST_SUITE(PluginEvents)
{
    TEST(PluginsSetGraphicsDevice_WithoutPlugins_ReachesTheEngineCallbacks_AndOnlyInitializeSetsTheRenderer)
    {
        const std::string output = RunWithPlugins([](const std::string&, void*) {
            GlobalCallbacks::Get().pluginGraphicsDeviceEvent.Register(&RecordEngineEvent);
            const int before = CurrentRenderer();
            PluginsSetGraphicsDevice(nullptr, kGfxRendererOpenGLCore, kOzmarGfxDeviceEventInitialize);
            const int afterInitialize = CurrentRenderer();
            PluginsSetGraphicsDevice(nullptr, kGfxRendererVulkan, kOzmarGfxDeviceEventShutdown);
            GlobalCallbacks::Get().pluginGraphicsDeviceEvent.Unregister(&RecordEngineEvent);
            ReportLine("plugins %d renderer %d %d %d events %s", int(PluginsGetCount()), before, afterInitialize, CurrentRenderer(),
                s_EngineEvents.c_str());
        });
        CHECK(output.find("plugins 0 renderer 4 17 17 events 0 1 \n") != std::string::npos);
    }

    TEST(PluginsSetGraphicsDevice_APluginRegisteredByAnEngineCallback_ReceivesThatEvent)
    {
        const std::string output = RunWithPlugins([](const std::string&, void*) {
            GlobalCallbacks::Get().pluginGraphicsDeviceEvent.Register(&LoadFooOnFirstEvent);
            PluginsSetGraphicsDevice(reinterpret_cast<void*>(0x5eed), kGfxRendererOpenGLCore, kOzmarGfxDeviceEventInitialize);
            GlobalCallbacks::Get().pluginGraphicsDeviceEvent.Unregister(&LoadFooOnFirstEvent);
            PluginsSetGraphicsDevice(reinterpret_cast<void*>(0x5eed), kGfxRendererOpenGLCore, kOzmarGfxDeviceEventShutdown);
            std::string events;
            size_t start = 0;
            for (size_t end; (end = PluginCalls().find('\n', start)) != std::string::npos; start = end + 1)
            {
                const std::string line = PluginCalls().substr(start, end - start);
                if (line.find("set device") != std::string::npos)
                    events += line + "\n";
            }
            ReportLine("events[%s]", events.c_str());
        });
        CHECK(output.find("events[foo: set device 0x5eed renderer 17 event 0\nfoo: set device 0x5eed renderer 17 event 1\n]\n")
            != std::string::npos);
    }

    TEST(PluginsRenderMarker_WithoutADevice_CallsNoPlugin_WithOne_BracketsEachRenderEntry)
    {
        const std::string output = RunWithPlugins(&MarkersWithAndWithoutDevice);
        CHECK(output.find("without device[]\n") != std::string::npos);
        // libB.so has no render entry and is skipped.
        CHECK(output.find("with device[before plugin render\nfoo: render event 7\nafter plugin render\n"
            "before plugin render\nbaz: render event 7\nafter plugin render\n]\n") != std::string::npos);
    }

    TEST(GetAudioEffectDefinitions_PastTheCountOrWithoutTheEntry_GivesZeroAndLeavesThePointer)
    {
        const std::string output = RunWithPlugins([](const std::string&, void*) {
            FindAndLoadOzmarPlugin("foo", nullptr);
            FindAndLoadOzmarPlugin("B", nullptr);
            // Answers a negative count, which must not widen to a huge one.
            FindAndLoadOzmarPlugin("baz", nullptr);
            OzmarAudioEffectDefinition** const untouched = reinterpret_cast<OzmarAudioEffectDefinition**>(0x1);
            const size_t indices[] = { 0, 1, 2, 3, 100 };
            for (size_t index : indices)
            {
                OzmarAudioEffectDefinition** definitions = untouched;
                const size_t count = GetAudioEffectDefinitions(index, &definitions);
                ReportLine("index %d count %d %s", int(index), int(count), definitions == untouched ? "untouched" : "set");
            }
            ReportLine("plugins %d", int(PluginsGetCount()));
        });
        CHECK(output.find("index 0 count 2 set\nindex 1 count 0 untouched\nindex 2 count 0 set\nindex 3 count 0 untouched\n"
            "index 100 count 0 untouched\nplugins 3\n") != std::string::npos);
    }

    // The rendering thread raises markers while the main thread registers:
    // a marker sees only complete records, so it makes at least as many
    // render calls as there were plug-ins before it and at most as many as
    // after it. Runs in this process on a registry of its own (threads in a
    // forked child are not allowed under the thread sanitizer).
    TEST(PluginsRenderMarker_WhileTheRegistryAppends_OnlySeesCompleteRecords)
    {
        static std::atomic<int> renderCalls(0);
        struct Counter
        {
            static void RenderEvent(int32_t) { renderCalls.fetch_add(1, std::memory_order_relaxed); }
        };
        OzmarPluginRegistry registry(kMemDefault);
        GfxDevice device(kGfxRendererNull);
        const int kPlugins = 3000;
        std::atomic<bool> done(false);
        std::atomic<int> incomplete(0);
        std::atomic<int> markers(0);
        std::thread renderThread([&]() {
            while (!done.load(std::memory_order_acquire))
            {
                const size_t before = registry.GetCount();
                renderCalls.store(0, std::memory_order_relaxed);
                PluginsRenderMarker(registry, device, 1);
                const size_t calls = size_t(renderCalls.load(std::memory_order_relaxed));
                if (calls < before || calls > registry.GetCount())
                    incomplete.fetch_add(1);
                markers.fetch_add(1);
            }
        });
        bool appended = true;
        for (int i = 0; i < kPlugins; ++i)
        {
            OzmarPluginFunctions functions;
            functions.renderEvent = &Counter::RenderEvent;
            appended = registry.Append(reinterpret_cast<void*>(uintptr_t(0x1000 + i)), functions) && appended;
        }
        OzmarPluginFunctions again;
        again.renderEvent = &Counter::RenderEvent;
        const bool appendedAgain = registry.Append(reinterpret_cast<void*>(uintptr_t(0x1000)), again);
        while (markers.load() < 10)
            std::this_thread::yield();
        done.store(true, std::memory_order_release);
        renderThread.join();

        CHECK(appended);
        CHECK(!appendedAgain);
        CHECK_EQUAL(size_t(kPlugins), registry.GetCount());
        CHECK_EQUAL(0, incomplete.load());
        // Every record kept its place and its entries.
        for (int i = 0; i < kPlugins; ++i)
        {
            CHECK_EQUAL(reinterpret_cast<void*>(uintptr_t(0x1000 + i)), registry.Get(size_t(i)).handle);
            CHECK(registry.Get(size_t(i)).functions.renderEvent == &Counter::RenderEvent);
        }
    }
}
