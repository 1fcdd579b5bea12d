#include "Runtime/Diagnostics/Stacktrace.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Diagnostics/LinuxBacktrace.h"
#include "Runtime/Diagnostics/ManagedStackFrame.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
    const int kMaxTextFrames = 128;

    // A list of count addresses: on the stack up to the scratch limit, else
    // from the temporary allocator.
    class ScratchFrames
    {
    public:
        explicit ScratchFrames(int count)
            : m_Frames(m_Stack)
        {
            if (count > StacktraceInternal::kMaxStackScratchFrames)
                m_Frames = static_cast<void**>(malloc_internal(size_t(count) * sizeof(void*), alignof(void*), kMemTempAlloc,
                    kAllocateOptionNone, __FILE__, __LINE__));
        }

        ~ScratchFrames()
        {
            if (m_Frames != m_Stack)
                free_alloc_internal(m_Frames, kMemTempAlloc);
        }

        void** Get() const { return m_Frames; }

        ScratchFrames(const ScratchFrames&) = delete;
        ScratchFrames& operator=(const ScratchFrames&) = delete;

    private:
        void* m_Stack[StacktraceInternal::kMaxStackScratchFrames];
        void** m_Frames;
    };

    const char* LastPathComponent(const char* path)
    {
        const char* slash = strrchr(path, '/');
        return slash != nullptr ? slash + 1 : path;
    }

    void AppendUnsigned(core::string& out, unsigned long long value)
    {
        char digits[24];
        const int length = snprintf(digits, sizeof(digits), "%llu", value);
        out.append(digits, size_t(length));
    }
}

namespace StacktraceInternal
{
    void StringifyBacktrace(const void* const* frames, int count, int skip, core::string& out, ManagedFrameLookup lookup)
    {
        if (frames == nullptr || count <= 0)
            return;
        char** names = LinuxBacktrace::backtrace_symbols(const_cast<void* const*>(frames), count);
        if (names == nullptr)
            return;

        for (int j = 0; j < count; ++j)
        {
            if (skip > 0)
            {
                --skip;
                continue;
            }
            out.append(" #");
            AppendUnsigned(out, (unsigned long long)j);

            ManagedStackFrame managed;
            if (strstr(names[j], "???") != nullptr && lookup != nullptr && lookup(const_cast<void*>(frames[j]), managed))
            {
                out.append("  (Mono JIT Code) ");
                if (!managed.sourceFile.empty())
                {
                    out.append("[");
                    out.append(LastPathComponent(managed.sourceFile.c_str()));
                    out.append(":");
                    AppendUnsigned(out, (unsigned long long)(managed.lineNumber < 0 ? 0 : managed.lineNumber));
                    out.append("] ");
                }
                out.append(managed.fullMethodName);
            }
            else
            {
                out.append(" ");
                out.append(names[j]);
            }
            out.append("\n");
        }
        free(names);
    }
}

// Never inlined, so that its frame heads every trace it makes.
__attribute__((noinline)) core::string GetStacktrace(int skip)
{
    void* frames[kMaxTextFrames];
    const int count = LinuxBacktrace::backtrace(frames, kMaxTextFrames);
    core::string out(kMemString);
    StringifyPosixBacktrace(frames, count, skip, out);
    return out;
}

void StringifyPosixBacktrace(const void* const* frames, int count, int skip, core::string& out)
{
    StacktraceInternal::StringifyBacktrace(frames, count, skip, out, &TryGetManagedStackFrameDetails);
}

__attribute__((noinline)) uint32_t GetStacktracetNativeOption(void** frames, int maxFrames, int skip, bool unused)
{
    (void)unused;
    if (frames == nullptr || maxFrames <= 0)
        return 0;
    if (skip < 0)
        skip = 0;
    // Room for the frames wanted plus those left out, never past int.
    const int bufferSize = skip > INT32_MAX - maxFrames ? INT32_MAX : maxFrames + skip;
    ScratchFrames buffer(bufferSize);
    if (buffer.Get() == nullptr)
    {
        frames[0] = nullptr;
        return 0;
    }

    const int captured = LinuxBacktrace::backtrace(buffer.Get(), bufferSize - 1);
    if (captured <= skip)
    {
        frames[0] = nullptr;
        return 0;
    }

    uint32_t hash = 0;
    int stored = 0;
    for (int i = skip; i < captured; ++i)
    {
        void* const address = buffer.Get()[i];
        frames[stored++] = address;
        hash = hash ^ (hash << 7) ^ (hash >> 21) ^ uint32_t(uintptr_t(address));
    }
    frames[stored] = nullptr;
    return hash;
}

__attribute__((noinline)) void GetStacktrace(SavedStacktrace& saved, int maxFrames, int skip)
{
    if (maxFrames <= 0)
        return;
    ScratchFrames list(maxFrames);
    if (list.Get() == nullptr)
        return;
    saved.hash = GetStacktracetNativeOption(list.Get(), maxFrames, skip, false);
    for (int i = 0; i < maxFrames && list.Get()[i] != nullptr; ++i)
        saved.frames.push_back(list.Get()[i]);
}

core::string GetReadableStackTrace(const SavedStacktrace& saved)
{
    core::string out(kMemTempAlloc);
    StringifyPosixBacktrace(saved.frames.data(), int(saved.frames.size()), 0, out);
    return out;
}
