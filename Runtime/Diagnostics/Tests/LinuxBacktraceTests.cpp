#include "Runtime/Diagnostics/LinuxBacktrace.h"

#include "PlatformDependent/Linux/ChildProcess.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include "Runtime/Core/SanitizerBuild.h"

namespace LinuxBacktraceTestsDetail
{
    // Ten frames at 0x1000 + i named "f<i>", except a stripped one ("???")
    // and one without any name.
    int CaptureTenFrames(void** frames, const char** names, int max)
    {
        static const char* const kNames[10] = { "f0", "f1", "f2", "f3", "f4", "f5", "f6", "?? ???", nullptr, "f9" };
        const int count = max < 10 ? max : 10;
        for (int i = 0; i < count; ++i)
        {
            frames[i] = reinterpret_cast<void*>(uintptr_t(0x1000 + i));
            names[i] = kNames[i];
        }
        return count;
    }

    // The printer's output, sent to an in-memory file.
    struct CapturedOutput
    {
        CapturedOutput()
            : descriptor(memfd_create("crash-trace", MFD_CLOEXEC))
        {
            LinuxBacktraceInternal::SetCrashOutputForTests(descriptor);
        }

        ~CapturedOutput()
        {
            LinuxBacktraceInternal::SetCrashOutputForTests(-1);
            LinuxBacktraceInternal::SetCrashCaptureForTests(nullptr);
            close(descriptor);
        }

        std::string Read() const
        {
            std::string text;
            char chunk[4096];
            lseek(descriptor, 0, SEEK_SET);
            ssize_t count;
            while ((count = read(descriptor, chunk, sizeof(chunk))) > 0)
                text.append(chunk, size_t(count));
            return text;
        }

        int descriptor;
    };

    struct PrintCase
    {
        int skip;
        int max;
        const char* expected;
    };

    void PrintCases(Testing::TestCaseEmitter<PrintCase>& emitter)
    {
        emitter.WithName("SkipFourOfTen").WithValues(PrintCase{ 4, 256,
            "Obtained 6 stack frames.\n"
            "#0  0x0000000000001004 in f4\n"
            "#1  0x0000000000001005 in f5\n"
            "#2  0x0000000000001006 in f6\n"
            "#3  0x0000000000001007 in (Unknown)\n"
            "#4  0x0000000000001008 in (Unknown)\n"
            "#5  0x0000000000001009 in f9\n" });
        emitter.WithName("MaxCutsTheCapture").WithValues(PrintCase{ 1, 3,
            "Obtained 2 stack frames.\n"
            "#0  0x0000000000001001 in f1\n"
            "#1  0x0000000000001002 in f2\n" });
        emitter.WithName("SkipBeyondTheCapture").WithValues(PrintCase{ 12, 256, "Obtained 0 stack frames.\n" });
        emitter.WithName("NoFramesWanted").WithValues(PrintCase{ 0, 0, "Obtained 0 stack frames.\n" });
    }

    // Never inlined and not a tail call: every level leaves the same return
    // address on the stack.
    __attribute__((noinline)) int Recurse(int depth, void** frames, int max, int& captured)
    {
        if (depth == 0)
        {
            captured = LinuxBacktrace::backtrace(frames, max);
            return 0;
        }
        const int below = Recurse(depth - 1, frames, max, captured);
        __asm__ volatile("" ::: "memory");
        return below + 1;
    }

    int CountDistinct(void* const* frames, int count)
    {
        int distinct = 0;
        for (int i = 0; i < count; ++i)
        {
            bool seen = false;
            for (int j = 0; j < i && !seen; ++j)
                seen = frames[j] == frames[i];
            distinct += seen ? 0 : 1;
        }
        return distinct;
    }

    struct ChildCase
    {
        const char* scenario;
        const char* frameNamePart; // a frame of the crash site; null: any
    };

    void ChildCases(Testing::TestCaseEmitter<ChildCase>& emitter)
    {
        emitter.WithName("Plain").WithValues(ChildCase{ "plain", "main" });
        emitter.WithName("WhileAnotherThreadHoldsTheTable").WithValues(ChildCase{ "lock", "main" });
#if defined(ENGINE_ADDRESS_SANITIZER) || defined(ENGINE_THREAD_SANITIZER)
        // Only the sanitizers' allocators let a test crash inside malloc.
        emitter.WithName("InsideMalloc").WithValues(ChildCase{ "malloc", "malloc" });
#endif
    }
}

using namespace LinuxBacktraceTestsDetail;

UNIT_TEST_SUITE(LinuxBacktrace)
{
    PARAMETRIC_TEST(PrintStackTrace_CountsSkipsAndNamesFrames, PrintCases, PrintCase testCase)
    {
        CapturedOutput output;
        LinuxBacktraceInternal::SetCrashCaptureForTests(&CaptureTenFrames);
        PrintStackTraceLinux(testCase.skip, testCase.max);
        CHECK_EQUAL(std::string(testCase.expected), output.Read());
    }

    TEST(PrintStackTrace_OfTheRealStack_StartsInThePrinter)
    {
        CapturedOutput output;
        PrintStackTraceLinux(0, 256);
        const std::string text = output.Read();
        CHECK_EQUAL(0u, text.find("Obtained "));
        const size_t firstFrame = text.find("\n#0  0x");
        CHECK(firstFrame != std::string::npos);
        const size_t lineEnd = text.find('\n', firstFrame + 1);
        CHECK(text.substr(firstFrame, lineEnd - firstFrame).find("PrintStackTraceLinux") != std::string::npos);
    }

    TEST(Backtrace_RecursionFiftyDeep_AddsOneEntryForItsReturnAddress)
    {
        void* frames[256];
        int captured = 0;
        Recurse(50, frames, 256, captured);
        CHECK(captured > 50);
        // The 50 outer levels return to one address.
        int repeats = 0;
        for (int i = 0; i < captured; ++i)
            repeats += frames[i] == frames[1] ? 1 : 0;
        CHECK_EQUAL(50, repeats);
        CHECK_EQUAL(CountDistinct(frames, captured), LinuxBacktraceInternal::GetCapturedEntryCount());
        CHECK_EQUAL(captured - 49, LinuxBacktraceInternal::GetCapturedEntryCount());
    }

    PARAMETRIC_TEST(CrashingChild_PrintsItsTraceAndEnds, ChildCases, ChildCase testCase)
    {
        char* arguments[] = { const_cast<char*>(CRASHING_CHILD_PATH), const_cast<char*>(testCase.scenario), nullptr };
        const core::string output = readDataFromChildProcess(CRASHING_CHILD_PATH, arguments);
        const std::string text(output.c_str(), output.size());
        CHECK_EQUAL(0u, text.find("Obtained "));
        CHECK(text.find("\n#0  0x") != std::string::npos);
        CHECK(text.find(testCase.frameNamePart) != std::string::npos);
    }
}
