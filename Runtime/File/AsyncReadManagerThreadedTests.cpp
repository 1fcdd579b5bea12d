#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

#include <stdint.h>
#include <atomic>

UNIT_TEST_SUITE(AsyncReadManagerThreaded)
{
    void* IntToVoidPtr(int value)
    {
        return reinterpret_cast<void*>(intptr_t(value));
    }

    int VoidPtrToInt(void* pointer)
    {
        return int(uint32_t(uintptr_t(pointer)));
    }

    void UserCallbackSetFlag(AsyncReadCommand& command, AsyncReadCommand::Status status)
    {
        command.userData = IntToVoidPtr(1);
        command.status = status;
    }

    // The user data points to a counter shared by several commands and ends
    // up holding the command's rank in the order of completion.
    void UserCallbackSetOrdering(AsyncReadCommand& command, AsyncReadCommand::Status status)
    {
        int* counter = static_cast<int*>(command.userData);
        command.userData = IntToVoidPtr(*counter);
        ++*counter;
        command.status = status;
    }

    struct CompletionRecord
    {
        CompletionRecord() : count(0) {}

        Semaphore semaphore;
        std::atomic<uint32_t> count;
    };

    void UserCallbackIncrementCount(AsyncReadCommand& command, AsyncReadCommand::Status status)
    {
        CHECK_EQUAL(AsyncReadCommand::kReadCompleted, status);
        CompletionRecord* record = static_cast<CompletionRecord*>(command.userData);
        record->count.fetch_add(1);
        command.status = status;
        record->semaphore.Signal();
    }

    struct Fixture : public TestFixtureWithFileSystemSupport
    {
        Fixture()
            : manager(kMemFile)
            , commands(kMemDynamicArray)
            , buffers(kMemDynamicArray)
            , normalQueue(kMemDynamicArray)
            , highPriorityQueue(kMemDynamicArray)
        {
        }

        ~Fixture()
        {
            CHECK_EQUAL(0, normalQueue.size());
            CHECK_EQUAL(0, highPriorityQueue.size());
            for (AsyncReadCommand* command : commands)
                delete_internal(command, kMemDefault);
            commands.clear_dealloc();
            for (void* buffer : buffers)
                free_alloc_internal(buffer, kMemDefault);
            manager.ForceCloseAllFiles();
        }

        // A new file of `size` bytes holding the 32-bit words 0, 1, 2, ...
        core::string CreateFile(int size)
        {
            core::string name;
            for (int number = 0;; ++number)
            {
                name = Format("test:/testfile%d", number);
                if (!FileSystemEntry(name.c_str()).Exists())
                    break;
            }
            FileAccessor file;
            file.Open(name.c_str(), kWritePermission, kNormalBehavior);
            uint32_t* words = static_cast<uint32_t*>(malloc_internal(size_t(size), 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__));
            for (int i = 0; i < size / 4; ++i)
                words[i] = uint32_t(i);
            size_t written = 0;
            file.Write(size_t(size), words, &written);
            free_alloc_internal(words, kMemDefault);
            file.Close();
            return name;
        }

        void* AllocateBuffer(size_t size)
        {
            void* buffer = malloc_internal(size, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
            buffers.push_back(buffer);
            return buffer;
        }

        AsyncReadCommand* CreateCommand(const core::string& fileName, size_t size)
        {
            AsyncReadCommand* command = new (kMemDefault, 8, __FILE__, __LINE__) AsyncReadCommand();
            command->buffer = AllocateBuffer(size);
            command->size = size;
            commands.push_back(command);
            command->fileName = fileName;
            return command;
        }

        void CheckBuffer(const void* buffer, int offset)
        {
            const uint32_t* words = static_cast<const uint32_t*>(buffer);
            for (int i = 0; i < 256; ++i)
                CHECK_EQUAL(uint32_t(offset / 4 + i), words[i]);
        }

        AsyncReadManagerThreaded manager;
        dynamic_array<AsyncReadCommand*> commands;
        dynamic_array<void*> buffers;
        dynamic_array<AsyncReadCommand*> normalQueue;
        dynamic_array<AsyncReadCommand*> highPriorityQueue;
    };

    TEST_FIXTURE(Fixture, ReadJobs_ExecuteHighPriorityFirst)
    {
        const core::string fileName = CreateFile(1024);
        int order = 0;
        AsyncReadCommand* commandA = CreateCommand(fileName, 128);
        AsyncReadCommand* commandB = CreateCommand(fileName, 128);
        AsyncReadCommand* commandC = CreateCommand(fileName, 128);
        AsyncReadCommand* all[] = { commandA, commandB, commandC };
        for (AsyncReadCommand* command : all)
        {
            command->offset = 0;
            command->callback = UserCallbackSetOrdering;
            command->userData = &order;
        }
        commandC->priority = 1;

        manager.Request(commandA);
        manager.Request(commandB);
        manager.PumpRequests(normalQueue, highPriorityQueue);
        manager.Request(commandC);
        manager.PumpRequests(normalQueue, highPriorityQueue);
        manager.PumpRequests(normalQueue, highPriorityQueue);

        CHECK_EQUAL(0, VoidPtrToInt(commandA->userData));
        CHECK_EQUAL(1, VoidPtrToInt(commandC->userData));
        CHECK_EQUAL(2, VoidPtrToInt(commandB->userData));
    }

    TEST_FIXTURE(Fixture, WhenReadIsOutOfBounds_ReturnsFailureAndCallback)
    {
        AsyncReadCommand* command = CreateCommand(CreateFile(1024), 128);
        command->offset = 2048;
        command->callback = UserCallbackSetFlag;
        manager.Request(command);
        manager.PumpRequests(normalQueue, highPriorityQueue);
        CHECK_EQUAL(1, VoidPtrToInt(command->userData));
        CHECK_EQUAL(2, command->status);
    }

    TEST_FIXTURE(Fixture, WhenFileDoesntExist_ReturnsFailureAndCallback)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Could not open file");
        AsyncReadCommand* command = CreateCommand(core::string("IAmAFileThatDoesntExist.txt"), 128);
        command->offset = 2048;
        command->callback = UserCallbackSetFlag;
        manager.Request(command);
        manager.PumpRequests(normalQueue, highPriorityQueue);
        CHECK_EQUAL(1, VoidPtrToInt(command->userData));
        CHECK_EQUAL(2, command->status);
    }

    TEST_FIXTURE(Fixture, WhenValidReadIsIssued_ReturnsSuccessAndCallback)
    {
        AsyncReadCommand* command = CreateCommand(CreateFile(1024), 1024);
        command->offset = 0;
        command->callback = UserCallbackSetFlag;
        manager.Request(command);
        manager.PumpRequests(normalQueue, highPriorityQueue);
        CHECK_EQUAL(1, VoidPtrToInt(command->userData));
        CHECK_EQUAL(0, command->status);
        CheckBuffer(command->buffer, 0);
    }

    TEST_FIXTURE(Fixture, WhenValidBatchReadIsIssued_ReturnsSuccess)
    {
        AsyncReadCommand command;
        command.fileName = CreateFile(2048);
        ReadCommand batch[2] = {
            { AllocateBuffer(1024), 0, 1024 },
            { AllocateBuffer(1024), 1024, 1024 },
        };
        command.readCommands = batch;
        command.readCommandCount = 2;
        manager.Request(&command);
        manager.PumpRequests(normalQueue, highPriorityQueue);
        CHECK_EQUAL(0, command.status);
        CheckBuffer(batch[0].buffer, 0);
        CheckBuffer(batch[1].buffer, 1024);
    }

    TEST_FIXTURE(Fixture, WhenRunningOnThread_AsyncReadsComplete)
    {
        CompletionRecord record;
        const core::string fileName = CreateFile(1024);
        manager.LaunchThread();
        for (int i = 0; i < 100; ++i)
        {
            AsyncReadCommand* command = CreateCommand(fileName, 1024);
            command->offset = 0;
            command->callback = UserCallbackIncrementCount;
            command->userData = &record;
            command->priority = 0;
            manager.Request(command);
        }
        for (int i = 0; i < 100; ++i)
            record.semaphore.WaitForSignal();
        CHECK_EQUAL(100u, record.count.load());
    }
}
