#include "Runtime/Diagnostics/Stacktrace.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Diagnostics/ManagedStackFrame.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>
#include <thread>
#include <vector>

PERFORMANCE_TEST_SUITE(StacktracePerformance)
{
    TEST(GetStacktrace)
    {
        PERFORMANCE_TEST_LOOP(1000, 1000000)
        {
            core::string text = GetStacktrace(0);
            PreventOptimization(text);
        }
    }

    TEST(GetSavedStacktrace)
    {
        SavedStacktrace saved(kMemDynamicArray);
        PERFORMANCE_TEST_LOOP(1000, 1000000)
        {
            GetStacktrace(PreventOptimization(saved), 1024, 0);
        }
    }

    TEST(ResolveSavedStacktrace)
    {
        SavedStacktrace saved(kMemDynamicArray);
        GetStacktrace(saved, 1024, 0);
        PERFORMANCE_TEST_LOOP(1000, 1000000)
        {
            core::string text = GetReadableStackTrace(PreventOptimization(saved));
            PreventOptimization(text);
        }
    }
}

namespace
{
    std::vector<std::string> SplitLines(const core::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == core::string::npos)
                end = text.size();
            lines.push_back(std::string(text.c_str() + start, end - start));
            start = end + 1;
        }
        return lines;
    }

    // Each capture from here has the same return addresses.
    __attribute__((noinline)) uint32_t CaptureFromOneCallSite(void** frames, int maxFrames, int skip)
    {
        const uint32_t hash = GetStacktracetNativeOption(frames, maxFrames, skip, false);
        __asm__ volatile("" ::: "memory"); // keeps the call from becoming a tail call
        return hash;
    }

    __attribute__((noinline)) uint32_t CaptureAtDepth(int depth, void** frames, int maxFrames)
    {
        if (depth == 0)
            return CaptureFromOneCallSite(frames, maxFrames, 0);
        const uint32_t hash = CaptureAtDepth(depth - 1, frames, maxFrames);
        __asm__ volatile("" ::: "memory");
        return hash;
    }

    // Two captures from the same call site; the count is opaque to the
    // optimiser, so the loop cannot become two call sites.
    __attribute__((noinline)) void CaptureTwice(void** first, void** second, int maxFrames, int secondSkip, uint32_t* hashes)
    {
        volatile int count = 2;
        for (int i = 0; i < count; ++i)
            hashes[i] = CaptureFromOneCallSite(i == 0 ? first : second, maxFrames, i == 0 ? 0 : secondSkip);
    }

    uint32_t HashOf(void* const* frames)
    {
        uint32_t hash = 0;
        for (int i = 0; frames[i] != nullptr; ++i)
            hash = hash ^ (hash << 7) ^ (hash >> 21) ^ uint32_t(uintptr_t(frames[i]));
        return hash;
    }

    const char* const kUpdateMethod = "Game.Player:Update ()";

    bool ManagedFrameWithFile(void*, ManagedStackFrame& frame)
    {
        frame.fullMethodName = kUpdateMethod;
        frame.sourceFile = "/project/Assets/Scripts/Player.cs";
        frame.lineNumber = 42;
        return true;
    }

    bool ManagedFrameWithoutFile(void*, ManagedStackFrame& frame)
    {
        frame.fullMethodName = kUpdateMethod;
        return true;
    }

    bool NoManagedFrame(void*, ManagedStackFrame&)
    {
        return false;
    }
}

UNIT_TEST_SUITE(Stacktrace)
{
    TEST(GetStacktrace_NumbersEveryFrameAndStartsWithItsOwnFrame)
    {
        const core::string text = GetStacktrace(0);
        const std::vector<std::string> lines = SplitLines(text);
        CHECK(lines.size() > 3);
        CHECK_EQUAL('\n', text[text.size() - 1]);
        for (size_t i = 0; i < lines.size(); ++i)
            CHECK_EQUAL(" #" + std::to_string(i) + " ", lines[i].substr(0, 3 + std::to_string(i).size()));
        CHECK_EQUAL(std::string(" #0 GetStacktrace(int)"), lines[0]);
        CHECK(text.find("TestGetStacktrace_NumbersEveryFrameAndStartsWithItsOwnFrame::RunImpl() const") != core::string::npos);
    }

    TEST(GetStacktrace_LeavesOutSkippedFramesAndKeepsTheirNumbers)
    {
        const std::vector<std::string> lines = SplitLines(GetStacktrace(2));
        CHECK(!lines.empty());
        CHECK_EQUAL(std::string(" #2 "), lines[0].substr(0, 4));
    }

    TEST(StringifyPosixBacktrace_WithSkipTwoOfFiveFrames_PrintsThreeLines)
    {
        void* frames[8];
        CaptureFromOneCallSite(frames, 6, 0);
        core::string text;
        StringifyPosixBacktrace(frames, 5, 2, text);
        const std::vector<std::string> lines = SplitLines(text);
        CHECK_EQUAL(3u, lines.size());
        const char* const prefixes[] = { " #2 ", " #3 ", " #4 " };
        for (size_t i = 0; i < lines.size() && i < 3; ++i)
            CHECK_EQUAL(std::string(prefixes[i]), lines[i].substr(0, 4));
    }

    TEST(StringifyPosixBacktrace_AppendsToTheText)
    {
        void* frames[] = { reinterpret_cast<void*>(0x10) };
        core::string text("Trace:\n");
        StringifyPosixBacktrace(frames, 1, 0, text);
        CHECK_EQUAL("Trace:\n #0 ???\n", text);
    }

    TEST(StringifyBacktrace_FormsOfUnknownAndManagedFrames)
    {
        struct Case
        {
            StacktraceInternal::ManagedFrameLookup lookup;
            const char* expected;
        };
        const Case cases[] = {
            { &NoManagedFrame, " #0 ???\n #1 ???\n" },
            { &ManagedFrameWithFile, " #0  (Mono JIT Code) [Player.cs:42] Game.Player:Update ()\n #1  (Mono JIT Code) [Player.cs:42] Game.Player:Update ()\n" },
            { &ManagedFrameWithoutFile, " #0  (Mono JIT Code) Game.Player:Update ()\n #1  (Mono JIT Code) Game.Player:Update ()\n" },
        };
        // Addresses no capture has recorded.
        void* frames[] = { reinterpret_cast<void*>(0x10), reinterpret_cast<void*>(0x20) };
        for (const Case& testCase : cases)
        {
            core::string text;
            StacktraceInternal::StringifyBacktrace(frames, 2, 0, text, testCase.lookup);
            CHECK_EQUAL(testCase.expected, text);
        }
    }

    TEST(StringifyBacktrace_AsksTheManagedRuntimeOnlyAboutUnnamedFrames)
    {
        void* frames[4];
        CaptureFromOneCallSite(frames, 2, 0);
        core::string text;
        StacktraceInternal::StringifyBacktrace(frames, 1, 0, text, &ManagedFrameWithFile);
        CHECK_EQUAL(" #0 GetStacktracetNativeOption(void**, int, int, bool)\n", text);
    }

    TEST(StringifyPosixBacktrace_OfNoFrames_AppendsNothing)
    {
        core::string text("unchanged");
        StringifyPosixBacktrace(nullptr, 0, 0, text);
        CHECK_EQUAL("unchanged", text);
    }

    TEST(GetStacktracetNativeOption_WithOneFrameOfRoom_StoresOnlyTheTerminator)
    {
        void* frames[1] = { reinterpret_cast<void*>(0x1) };
        CHECK_EQUAL(0u, GetStacktracetNativeOption(frames, 1, 0, false));
        CHECK(frames[0] == nullptr);
    }

    TEST(GetStacktracetNativeOption_StoresAtMostOneFrameLessThanItsRoom)
    {
        void* frames[10];
        const uint32_t hash = CaptureAtDepth(20, frames, 10);
        for (int i = 0; i < 9; ++i)
            CHECK(frames[i] != nullptr);
        CHECK(frames[9] == nullptr);
        CHECK_EQUAL(HashOf(frames), hash);
    }

    TEST(GetStacktracetNativeOption_SameCallPath_GivesTheSameFramesAndHash)
    {
        void* first[64];
        void* second[64];
        uint32_t hashes[2] = {};
        CaptureTwice(first, second, 64, 0, hashes);
        CHECK_EQUAL(hashes[0], hashes[1]);
        CHECK(hashes[0] != 0);
        int count = 0;
        while (first[count] != nullptr)
        {
            CHECK(first[count] == second[count]);
            ++count;
        }
        CHECK(second[count] == nullptr);
    }

    TEST(GetStacktracetNativeOption_SkipLeavesOutTheInnermostFrames)
    {
        void* all[64];
        void* skipped[64];
        uint32_t hashes[2] = {};
        CaptureTwice(all, skipped, 64, 2, hashes);
        int count = 0;
        while (skipped[count] != nullptr)
        {
            CHECK(skipped[count] == all[count + 2]);
            ++count;
        }
        CHECK(all[count + 2] == nullptr);
    }

    TEST(GetStacktracetNativeOption_SkippingEveryFrame_StoresNothing)
    {
        void* frames[4] = { reinterpret_cast<void*>(0x1) };
        CHECK_EQUAL(0u, GetStacktracetNativeOption(frames, 4, 100000, false));
        CHECK(frames[0] == nullptr);
    }

    TEST(SavedStacktrace_CaptureAppendsToExistingFrames)
    {
        SavedStacktrace saved(kMemDynamicArray);
        CHECK_EQUAL(0u, saved.frames.size());
        CHECK_EQUAL(0u, saved.hash);
        GetStacktrace(saved, 64, 0);
        const size_t once = saved.frames.size();
        CHECK(once > 2);
        GetStacktrace(saved, 64, 0);
        CHECK_EQUAL(2 * once, saved.frames.size());
        CHECK_EQUAL(int(kMemDynamicArrayId), int(saved.frames.get_memory_label().identifier));
    }

    TEST(SavedStacktrace_ScratchOnStackOrTemporaryMemory_CapturesTheSameFrames)
    {
        // 249 fits the caller's stack, 250 and more come from temporary memory.
        const int maxFrames[] = { 249, 250, 1024 };
        std::vector<std::vector<void*> > captures;
        for (int max : maxFrames)
        {
            SavedStacktrace saved(kMemDynamicArray);
            GetStacktrace(saved, max, 0);
            captures.push_back(std::vector<void*>(saved.frames.begin(), saved.frames.end()));
        }
        CHECK(!captures[0].empty());
        CHECK(captures[0] == captures[1]);
        CHECK(captures[0] == captures[2]);
    }

    TEST(GetReadableStackTrace_CanBeMadeRepeatedlyAndUsesTemporaryMemory)
    {
        SavedStacktrace saved(kMemDynamicArray);
        GetStacktrace(saved, 64, 0);
        const core::string first = GetReadableStackTrace(saved);
        const core::string second = GetReadableStackTrace(saved);
        CHECK_EQUAL(first, second);
        CHECK_EQUAL(int(kMemTempAllocId), int(first.get_memory_label().identifier));
        CHECK(first.find(" #0 GetStacktracetNativeOption(void**, int, int, bool)\n #1 GetStacktrace(SavedStacktrace&, int, int)\n") == 0);
    }

    TEST(GetReadableStackTrace_AfterAnotherCapture_PrintsUnknownNames)
    {
        SavedStacktrace saved(kMemDynamicArray);
        GetStacktrace(saved, 64, 0);
        // Names belong to the latest capture, whose innermost frames differ.
        GetStacktrace(0);
        const core::string text = GetReadableStackTrace(saved);
        CHECK(text.find(" #0 ???\n #1 ???\n #2 ???\n") == 0);
    }
}

UNIT_TEST_SUITE(StacktraceThreads)
{
    TEST(CapturesOnSeveralThreads_EachGiveAWellFormedTrace)
    {
        const int kThreads = 4;
        const int kCaptures = 50;
        std::vector<int> wellFormed(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([t, &wellFormed]() {
                for (int i = 0; i < kCaptures; ++i)
                {
                    const core::string text = GetStacktrace(0);
                    // Another thread's capture may take the names first.
                    if (text.find(" #0 ") == 0 && text[text.size() - 1] == '\n')
                        ++wellFormed[t];
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t)
            CHECK_EQUAL(kCaptures, wellFormed[t]);
    }
}
