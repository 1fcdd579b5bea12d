// A program that crashes on purpose, for the crash printer's tests. Its crash
// handler prints the stack and exits with status 0; the argument picks where
// it crashes: "plain", "lock" (another thread holds the name table's lock)
// or "malloc" (inside the allocator, which then refuses to be entered again).
#include "Runtime/Diagnostics/LinuxBacktrace.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

// The sanitizers' allocation hooks, called from inside their malloc and free.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
    void (*freeHook)(const volatile void*)) __attribute__((weak));

namespace
{
    enum AllocatorState
    {
        kAllocatorFree,
        kCrashOnNextAllocation,
        kCrashed,
    };
    std::atomic<int> gAllocatorState{ kAllocatorFree };
    // Only the thread that armed the crash is watched: threads the runtime
    // started allocate whenever they like, and would otherwise crash or be
    // refused in its place.
    pthread_t gArmedThread;
    sem_t gTableHeld;

    // A store the sanitizers do not instrument: a plain fault.
    void CrashNow()
    {
        __asm__ volatile("movl $1, 16" ::: "memory");
    }

    void Refuse(const char* text, size_t length)
    {
        if (write(STDERR_FILENO, text, length) < 0)
            _exit(4);
        _exit(3);
    }

    void OnAllocation(const volatile void*, size_t)
    {
        if (!pthread_equal(pthread_self(), gArmedThread))
            return;
        const int state = gAllocatorState.load();
        if (state == kCrashOnNextAllocation)
        {
            gAllocatorState.store(kCrashed);
            CrashNow();
        }
        else if (state == kCrashed)
        {
            static const char kText[] = "CrashingChild: malloc entered again while crashed in it\n";
            Refuse(kText, sizeof(kText) - 1);
        }
    }

    void OnFree(const volatile void*)
    {
        if (!pthread_equal(pthread_self(), gArmedThread))
            return;
        if (gAllocatorState.load() == kCrashed)
        {
            static const char kText[] = "CrashingChild: free entered while crashed in malloc\n";
            Refuse(kText, sizeof(kText) - 1);
        }
    }

    void OnCrash(int)
    {
        PrintStackTraceLinux(0, 256);
        _exit(0);
    }

    void* HoldTable(void*)
    {
        LinuxBacktraceInternal::LockTable();
        sem_post(&gTableHeld);
        for (;;)
            pause();
        return nullptr;
    }
}

int main(int argc, char** argv)
{
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    // A hang ends as a failure (killed by the alarm), never as a pass.
    alarm(120);

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = &OnCrash;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);

    const char* scenario = argc > 1 ? argv[1] : "plain";
    if (strcmp(scenario, "lock") == 0)
    {
        sem_init(&gTableHeld, 0, 0);
        pthread_t holder;
        pthread_create(&holder, nullptr, &HoldTable, nullptr);
        while (sem_wait(&gTableHeld) != 0)
        {
        }
    }
    else if (strcmp(scenario, "malloc") == 0)
    {
        if (__sanitizer_install_malloc_and_free_hooks == nullptr)
            return 77;
        gArmedThread = pthread_self();
        __sanitizer_install_malloc_and_free_hooks(&OnAllocation, &OnFree);
        gAllocatorState.store(kCrashOnNextAllocation);
        void* volatile block = malloc(48);
        free(block);
        return 2;
    }
    CrashNow();
    return 1;
}
