// The per-thread state word, the transfer record and the process-wide
// constructor object that checked scripting calls test, from the main thread
// and from workers at once; the reports they raise, on the recording test
// runtime whose raise only notes the exception's text. Runs under the
// thread sanitizer too.
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"

#include <stdint.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
    const char kMainThreadText[] =
        " can only be called from the main thread.\n"
        "Constructors and field initializers will be executed from the loading thread when loading a scene.\n"
        "Don't use this function in the constructor or field initializers, instead move initialization code to the Awake or Start function.";

    // The exception each thread raised last: class name, ": ", message.
    thread_local std::string tRaised;

    MonoImage* AnyImage(const char*)
    {
        return reinterpret_cast<MonoImage*>(uintptr_t(0x100));
    }

    MonoException* NoteException(MonoImage*, const char*, const char* name, const char* message)
    {
        tRaised = std::string(name) + ": " + message;
        return reinterpret_cast<MonoException*>(uintptr_t(0x200));
    }

    void ReturnInsteadOfRaising(MonoException*)
    {
    }

    void PlainStore(MonoObject*, void* slot, MonoObject* value)
    {
        *static_cast<MonoObject**>(slot) = value;
    }

    // The test runtime with raises that return; no shared record is written,
    // so any thread may raise.
    struct RecordingRaises : TestFixtureBase
    {
        RecordingRaises()
        {
            mono_image_loaded = &AnyImage;
            mono_exception_from_name_msg = &NoteException;
            mono_raise_exception = &ReturnInsteadOfRaising;
            mono_gc_wbarrier_set_field = &PlainStore;
            tRaised.clear();
        }

        // The main thread's text would outlive the run's leak check.
        ~RecordingRaises() { std::string().swap(tRaised); }

        ScopedFakeMonoRuntime fake;
    };
}

UNIT_TEST_SUITE(ThreadAndSerializationSafeCheck)
{
    TEST(StateWord_IsOneOnTheMainThread_ZeroOnAnyOther)
    {
        // The test executable starts through the run-time initialisation.
        if (CurrentThread::IsMainThread())
            CHECK_EQUAL(int(kThreadSafeCheckMainThread), int(g_ThreadAndSerializationSafeCheckBitField));
        int otherThread = -1;
        std::thread other([&otherThread] { otherThread = g_ThreadAndSerializationSafeCheckBitField; });
        other.join();
        CHECK_EQUAL(0, otherThread);
    }

    TEST(SetObjectBeingTransfered_SetsTheTransferBitOnlyWithBoth_AndClearsIt)
    {
        int seen[4] = { -1, -1, -1, -1 };
        std::thread other([&seen] {
            // Only stored, never followed.
            Object* const host = reinterpret_cast<Object*>(0x10);
            SerializableManagedRef* const reference = reinterpret_cast<SerializableManagedRef*>(0x20);
            ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(host, nullptr);
            seen[0] = g_ThreadAndSerializationSafeCheckBitField;
            ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(host, reference);
            seen[1] = g_ThreadAndSerializationSafeCheckBitField;
            {
                ScopedClearObjectBeingTransfered cleared;
                seen[2] = g_ThreadAndSerializationSafeCheckBitField;
            }
            seen[3] = g_ThreadAndSerializationSafeCheckBitField;
            ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(nullptr, nullptr);
        });
        other.join();
        CHECK_EQUAL(0, seen[0]);
        CHECK_EQUAL(int(kThreadSafeCheckTransferring), seen[1]);
        CHECK_EQUAL(0, seen[2]);
        CHECK_EQUAL(int(kThreadSafeCheckTransferring), seen[3]);
    }

    TEST(ThreadsAtOnce_EachKeepsItsOwnWordAndTransferRecord)
    {
        const int kThreads = 6;
        const int kRounds = 500;
        std::vector<int> wrong(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([t, &wrong] {
                Object* const host = reinterpret_cast<Object*>(uintptr_t(0x1000 + 0x10 * t));
                SerializableManagedRef* const reference = reinterpret_cast<SerializableManagedRef*>(uintptr_t(0x2000 + 0x10 * t));
                for (int round = 0; round < kRounds; ++round)
                {
                    const bool set = (round + t) % 2 == 0;
                    ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(set ? host : nullptr, set ? reference : nullptr);
                    Object* readHost = nullptr;
                    SerializableManagedRef* readReference = nullptr;
                    ThreadAndSerializationSafeCheck::GetObjectBeingTransfered(readHost, readReference);
                    const int expectedWord = set ? int(kThreadSafeCheckTransferring) : 0;
                    if (readHost != (set ? host : nullptr) || readReference != (set ? reference : nullptr) ||
                        int(g_ThreadAndSerializationSafeCheckBitField) != expectedWord)
                        ++wrong[t];
                }
                ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(nullptr, nullptr);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t)
            CHECK_EQUAL(0, wrong[t]);
        if (CurrentThread::IsMainThread())
            CHECK_EQUAL(int(kThreadSafeCheckMainThread), int(g_ThreadAndSerializationSafeCheckBitField));
    }

    TEST_FIXTURE(RecordingRaises, ReportError_OnWorkersAtOnce_RaisesTheMainThreadTextNamingEachCallersApi)
    {
        CHECK(fake.IsBound());
        const int kThreads = 4;
        std::vector<std::string> raised(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([t, &raised] {
                const std::string api = "Api" + std::to_string(t);
                for (int round = 0; round < 50; ++round)
                    ThreadAndSerializationSafeCheck::ReportError(api.c_str());
                raised[t] = tRaised;
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t)
            CHECK_EQUAL("OzmarException: Api" + std::to_string(t) + kMainThreadText, raised[t]);
    }

    TEST_FIXTURE(RecordingRaises, ReportError_CutsTheTextAt1023Characters_AndNeverUsesItAsAFormat)
    {
        const std::string longName(2000, 'x');
        std::thread worker([&longName] { ThreadAndSerializationSafeCheck::ReportError(longName.c_str()); });
        worker.join();
        ThreadAndSerializationSafeCheck::ReportError(longName.c_str());
        const std::string prefix = "OzmarException: ";
        CHECK_EQUAL(prefix.size() + 1023u, tRaised.size());
        CHECK_EQUAL(prefix + longName.substr(0, 1023), tRaised);

        ThreadAndSerializationSafeCheck::ReportErrorFormatted(0, "100% %s %n %d");
        CHECK_EQUAL("OzmarException: 100% %s %n %d", tRaised);
        ThreadAndSerializationSafeCheck::ReportError(0, "%s", "%s%s%s");
        CHECK_EQUAL("OzmarException: %s%s%s", tRaised);
    }

    TEST_FIXTURE(RecordingRaises, WhileAConstructorRuns_ItsThreadGetsTheConstructorText_OtherThreadsTheMainThreadText)
    {
        // No managed reference: the text of any other script kind, no class name.
        GameObject* constructed = NewTestObject<GameObject>();
        ThreadAndSerializationSafeCheck::SetObjectConstructorBeingCalled(constructed);
        const int word = g_ThreadAndSerializationSafeCheckBitField;
        ThreadAndSerializationSafeCheck::ReportError("Find");
        const std::string constructorText = tRaised;
        std::string workerText;
        std::thread worker([&workerText] {
            ThreadAndSerializationSafeCheck::ReportError("Find");
            workerText = tRaised;
        });
        worker.join();
        ThreadAndSerializationSafeCheck::SetObjectConstructorBeingCalled(nullptr);
        CHECK(ThreadAndSerializationSafeCheck::GetObjectConstructorBeingCalled() == nullptr);

        CHECK_EQUAL(int(kThreadSafeCheckConstructorRunning), word & int(kThreadSafeCheckConstructorRunning));
        CHECK_EQUAL(word & ~int(kThreadSafeCheckConstructorRunning), int(g_ThreadAndSerializationSafeCheckBitField));
        CHECK_EQUAL("OzmarException: Find is not allowed to be called from a script constructor (or instance field initializer). Called from ''.\n"
                    "See \"Script Serialization\" page in the Ozmar Manual for further details.",
            constructorText);
        CHECK_EQUAL(std::string("OzmarException: Find") + kMainThreadText, workerText);
    }
}
