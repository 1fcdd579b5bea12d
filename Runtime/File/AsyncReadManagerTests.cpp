#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/ThreadHelper.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <pthread.h>
#include <string.h>
#include <atomic>

// The read manager on real files in a fresh folder on the local disk.
UNIT_TEST_SUITE(AsyncReadManager)
{
    struct Completion
    {
        Completion() : count(0), onReadThread(0), status(AsyncReadCommand::kReadNotIssued) {}

        Semaphore semaphore;
        std::atomic<int> count;
        std::atomic<int> onReadThread;
        std::atomic<int> status;
    };

    // Notes where it ran, stores the status and signals; nothing touches the
    // command after the signal.
    void SignalCompletion(AsyncReadCommand& command, AsyncReadCommand::Status status)
    {
        Completion* completion = static_cast<Completion*>(command.userData);
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        char expected[16];
        ThreadHelper::GetSystemThreadName("Loading.AsyncRead", expected);
        if (strcmp(name, expected) == 0 && !CurrentThread::IsMainThread())
            completion->onReadThread.fetch_add(1);
        completion->status.store(status);
        command.status = status;
        completion->count.fetch_add(1);
        completion->semaphore.Signal();
    }

    struct LocalFileFixture
    {
        LocalFileFixture()
            : manager(kMemFile)
            , normalQueue(kMemDynamicArray)
            , highPriorityQueue(kMemDynamicArray)
        {
        }

        // The 32-bit words 0, 1, 2 ... in a new file of the folder.
        core::string WriteWords(const char* name, uint32_t firstWord, size_t count)
        {
            dynamic_array<uint32_t> words(kMemTempAlloc);
            for (size_t i = 0; i < count; ++i)
                words.push_back(firstWord + uint32_t(i));
            const core::string path(folder.Join(name).c_str());
            CHECK(WriteBytesToFile(words.data(), words.size() * sizeof(uint32_t), path));
            return path;
        }

        ScopedTemporaryFolder folder;
        AsyncReadManagerThreaded manager;
        dynamic_array<AsyncReadCommand*> normalQueue;
        dynamic_array<AsyncReadCommand*> highPriorityQueue;
    };

    TEST_FIXTURE(LocalFileFixture, AsyncRead_OnTheReadThread_CompletesThereWithTheFileBytes)
    {
        const core::string path = WriteWords("words.bin", 0, 256);
        manager.LaunchThread();
        Completion completion;
        uint32_t buffer[64];
        AsyncReadCommand command;
        command.fileName = path;
        command.buffer = buffer;
        command.size = sizeof(buffer);
        command.offset = 512;
        command.callback = SignalCompletion;
        command.userData = &completion;
        manager.Request(&command);
        completion.semaphore.WaitForSignal();
        CHECK_EQUAL(1, completion.onReadThread.load());
        CHECK_EQUAL(0, completion.status.load());
        CHECK_EQUAL(128u, buffer[0]);
        CHECK_EQUAL(191u, buffer[63]);
    }

    TEST_FIXTURE(LocalFileFixture, BatchRead_StopsAfterTheFirstShortRead)
    {
        const core::string path = WriteWords("words.bin", 0, 256); // 1024 bytes
        uint8_t first[512], second[512], third[256];
        memset(second, 0xEE, sizeof(second));
        memset(third, 0xEE, sizeof(third));
        ReadCommand batch[3] = {
            { first, 0, 512 },
            { second, 768, 512 }, // only 256 bytes are left
            { third, 0, 256 },
        };
        AsyncReadCommand command;
        command.fileName = path;
        command.readCommands = batch;
        command.readCommandCount = 3;
        manager.Request(&command);
        CHECK(manager.PumpRequests(normalQueue, highPriorityQueue));
        CHECK_EQUAL(2, command.status);
        uint32_t word;
        memcpy(&word, second, sizeof(word));
        CHECK_EQUAL(192u, word);
        CHECK_EQUAL(0xEE, second[256]);
        for (uint8_t byte : third)
            CHECK_EQUAL(0xEE, byte);
    }

    TEST_FIXTURE(LocalFileFixture, MissingFile_LogsCouldNotOpenAndFails)
    {
        const core::string path(folder.Join("missing.bin").c_str());
        const core::string message = Format("Could not open file %s for read", path.c_str());
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, message.c_str());
        AsyncReadCommand command;
        command.fileName = path;
        uint8_t buffer[16];
        command.buffer = buffer;
        command.size = sizeof(buffer);
        manager.Request(&command);
        CHECK(manager.PumpRequests(normalQueue, highPriorityQueue));
        CHECK_EQUAL(2, command.status);
        CHECK(!IsFileCreated(path));
    }

    TEST_FIXTURE(LocalFileFixture, SkippedCommand_FailsWithoutOpeningAFile)
    {
        Completion completion;
        AsyncReadCommand command;
        command.skip = 3;
        command.callback = SignalCompletion;
        command.userData = &completion;
        manager.Request(&command);
        CHECK(manager.PumpRequests(normalQueue, highPriorityQueue));
        CHECK_EQUAL(1, completion.count.load());
        CHECK_EQUAL(2, completion.status.load());
        CHECK(!manager.PumpRequests(normalQueue, highPriorityQueue));
    }

    struct SyncCase
    {
        bool withCallback;
        uint64_t offset;
        int expectedStatus;
    };

    void SyncCases(Testing::TestCaseEmitter<SyncCase>& emitter)
    {
        emitter.WithName("WithCallback").WithValues(SyncCase{ true, 0, 0 });
        emitter.WithName("WithoutCallback").WithValues(SyncCase{ false, 0, 0 });
        emitter.WithName("PastTheEndWithCallback").WithValues(SyncCase{ true, 1000, 2 });
        emitter.WithName("PastTheEndWithoutCallback").WithValues(SyncCase{ false, 1000, 2 });
    }

    PARAMETRIC_TEST_FIXTURE(LocalFileFixture, SyncRequest_ReadsOnTheCallingThreadAndReportsTheStatus, SyncCases, SyncCase testCase)
    {
        const core::string path = WriteWords("words.bin", 0, 256);
        Completion completion;
        uint32_t buffer[8] = {};
        AsyncReadCommand command;
        command.fileName = path;
        command.buffer = buffer;
        command.size = sizeof(buffer);
        command.offset = testCase.offset;
        command.userData = &completion;
        if (testCase.withCallback)
            command.callback = SignalCompletion;
        manager.SyncRequest(&command);
        CHECK_EQUAL(testCase.expectedStatus, command.status);
        CHECK_EQUAL(testCase.withCallback ? 1 : 0, completion.count.load());
        CHECK_EQUAL(0, completion.onReadThread.load());
        if (testCase.expectedStatus == 0)
            CHECK_EQUAL(7u, buffer[7]);
    }

    TEST_FIXTURE(LocalFileFixture, Destruction_ServesWhatWasQueuedBeforeIt)
    {
        const core::string path = WriteWords("words.bin", 0, 256);
        Completion completion;
        uint8_t buffers[20][64];
        AsyncReadCommand commands[20];
        {
            AsyncReadManagerThreaded local(kMemFile);
            local.LaunchThread();
            for (int i = 0; i < 20; ++i)
            {
                commands[i].fileName = path;
                commands[i].buffer = buffers[i];
                commands[i].size = sizeof(buffers[i]);
                commands[i].callback = SignalCompletion;
                commands[i].userData = &completion;
                local.Request(&commands[i]);
            }
        }
        CHECK_EQUAL(20, completion.count.load());
        CHECK_EQUAL(20, completion.onReadThread.load());
    }

    struct GlobalManagerFixture : LocalFileFixture
    {
        GlobalManagerFixture() : ownsManager(GetAsyncReadManager() == nullptr)
        {
            InitializeAsyncReadManager();
        }

        ~GlobalManagerFixture()
        {
            if (ownsManager)
                CleanupAsyncReadManager();
        }

        uint32_t ReadFirstWord(const core::string& path)
        {
            Completion completion;
            uint32_t word = 0xFFFFFFFF;
            AsyncReadCommand command;
            command.fileName = path;
            command.buffer = &word;
            command.size = sizeof(word);
            command.callback = SignalCompletion;
            command.userData = &completion;
            AsyncReadRequest(&command);
            completion.semaphore.WaitForSignal();
            CHECK_EQUAL(1, completion.onReadThread.load());
            return word;
        }

        bool ownsManager;
    };

    // The cache keeps the replaced file open until it is told to let go.
    TEST_FIXTURE(GlobalManagerFixture, ForceCloseFile_MakesTheNextReadSeeAReplacedFile)
    {
        const core::string path = WriteWords("words.bin", 10, 4);
        CHECK_EQUAL(10u, ReadFirstWord(path));
        CHECK(DeleteFile(path));
        WriteWords("words.bin", 20, 4);
        CHECK_EQUAL(10u, ReadFirstWord(path));
        AsyncReadForceCloseFile(path);
        CHECK_EQUAL(20u, ReadFirstWord(path));
        CHECK(DeleteFile(path));
        WriteWords("words.bin", 30, 4);
        AsyncReadForceCloseAllFiles();
        CHECK_EQUAL(30u, ReadFirstWord(path));
    }

    TEST(Request_WithoutAManager_FailsAtOnce)
    {
        if (GetAsyncReadManager() != nullptr)
            return;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "no read manager runs");
        AsyncReadCommand command;
        AsyncReadRequest(&command);
        CHECK_EQUAL(2, command.status);
    }
}
