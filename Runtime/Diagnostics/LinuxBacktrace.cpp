// Stack walking: the addresses from the compiler runtime's unwinder, the
// names through a libunwind cursor from the ELF symbol tables, demangled by
// the C++ runtime. Then the crash printer, which walks with the compiler
// runtime and names from the symbol tables, into memory reserved up front.
//
// libunwind is opened privately (RTLD_LOCAL) on the first name lookup: linked
// normally, its _Unwind_* functions would take the place of the compiler
// runtime's for the whole process (C++ exception unwinding included), and its
// own fast walk keeps per-thread caches whose clean-up at thread exit the
// thread sanitizer cannot follow.
#include "Runtime/Diagnostics/LinuxBacktrace.h"

#include "Runtime/Diagnostics/ElfSymbolLookup.h"
#include "Runtime/Diagnostics/ManagedStackFrame.h"
#include "Runtime/Logging/LogConsole.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <dlfcn.h>
#include <errno.h>
#include <libunwind.h>
#include <unwind.h>
#include <link.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace
{
    // All state below is guarded by gLock. Memory comes from the C library:
    // this layer sits below the engine's memory manager and may run while it
    // reports its own failures.
    pthread_mutex_t gLock = PTHREAD_MUTEX_INITIALIZER;

    const uint32_t kNoName = UINT32_MAX;

    // The libunwind entry points the name lookup uses.
    struct LibUnwind
    {
        bool tried = false;
        int (*getcontext)(unw_context_t*) = nullptr;
        int (*initLocal)(unw_cursor_t*, unw_context_t*) = nullptr;
        int (*step)(unw_cursor_t*) = nullptr;
        int (*getReg)(unw_cursor_t*, unw_regnum_t, unw_word_t*) = nullptr;
        int (*getProcName)(unw_cursor_t*, char*, size_t, unw_word_t*) = nullptr;
    };
    LibUnwind gLibUnwind;

    template<typename Function>
    bool Bind(void* library, const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }

    // Null when libunwind cannot be opened: frames then have no names.
    const LibUnwind* GetLibUnwind()
    {
        if (!gLibUnwind.tried)
        {
            gLibUnwind.tried = true;
            void* library = dlopen("libunwind.so.8", RTLD_NOW | RTLD_LOCAL);
            const bool bound = library != nullptr && Bind(library, "_Ux86_64_getcontext", gLibUnwind.getcontext)
                && Bind(library, "_ULx86_64_init_local", gLibUnwind.initLocal) && Bind(library, "_ULx86_64_step", gLibUnwind.step)
                && Bind(library, "_ULx86_64_get_reg", gLibUnwind.getReg)
                && Bind(library, "_ULx86_64_get_proc_name", gLibUnwind.getProcName);
            if (!bound)
                gLibUnwind.getcontext = nullptr;
        }
        return gLibUnwind.getcontext != nullptr ? &gLibUnwind : nullptr;
    }

    // Growable byte arena of NUL-terminated names, addressed by offset so that
    // growing it never invalidates a reference.
    struct NameArena
    {
        char* bytes = nullptr;
        size_t size = 0;
        size_t capacity = 0;

        uint32_t Add(const char* name, size_t length)
        {
            const size_t needed = size + length + 1;
            if (needed > UINT32_MAX)
                return kNoName;
            if (needed > capacity)
            {
                size_t newCapacity = capacity < 4096 ? 4096 : capacity * 2;
                while (newCapacity < needed)
                    newCapacity *= 2;
                char* grown = static_cast<char*>(realloc(bytes, newCapacity));
                if (grown == nullptr)
                    return kNoName;
                bytes = grown;
                capacity = newCapacity;
            }
            const uint32_t offset = uint32_t(size);
            memcpy(bytes + size, name, length);
            bytes[size + length] = '\0';
            size = needed;
            return offset;
        }

        const char* At(uint32_t offset) const { return bytes + offset; }
    };

    // The latest capture: its addresses and the names recorded for them.
    struct CapturedFrame
    {
        void* address;
        uint32_t name; // offset in gCaptureNames, or kNoName
    };
    CapturedFrame* gCaptured = nullptr;
    int gCapturedCount = 0;
    int gCapturedCapacity = 0;
    NameArena gCaptureNames;

    // Resolving a name reads the symbol tables from the mapped files, which
    // costs tens of microseconds per frame; names are therefore cached per
    // return address. The cache is dropped whenever a shared object is
    // unloaded, since another one may then reuse its addresses.
    struct CacheSlot
    {
        uintptr_t address; // 0 = empty slot
        uint32_t name; // offset in gCacheNames, or kNoName for code without a symbol
    };
    const size_t kCacheSlots = 8192; // a power of two
    const size_t kCacheMaxEntries = kCacheSlots / 2;
    const size_t kCacheMaxNameBytes = 1 << 20;
    CacheSlot gCache[kCacheSlots];
    size_t gCacheEntries = 0;
    NameArena gCacheNames;
    unsigned long long gCacheUnloadCount = 0;

    void ClearCache()
    {
        memset(gCache, 0, sizeof(gCache));
        gCacheEntries = 0;
        gCacheNames.size = 0;
    }

    int ReadUnloadCount(dl_phdr_info* info, size_t size, void* data)
    {
        if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs))
            *static_cast<unsigned long long*>(data) = info->dlpi_subs;
        return 1; // the counters are the same in every entry; one is enough
    }

    void DropCacheIfObjectsWereUnloaded()
    {
        unsigned long long unloadCount = gCacheUnloadCount;
        dl_iterate_phdr(ReadUnloadCount, &unloadCount);
        if (unloadCount != gCacheUnloadCount)
        {
            ClearCache();
            gCacheUnloadCount = unloadCount;
        }
    }

    CacheSlot* FindCacheSlot(uintptr_t address)
    {
        size_t index = size_t((address * 0x9E3779B97F4A7C15ull) >> 51); // top 13 bits
        for (;;)
        {
            CacheSlot& slot = gCache[index & (kCacheSlots - 1)];
            if (slot.address == address || slot.address == 0)
                return &slot;
            ++index;
        }
    }

    // Adds the demangled name of the cursor's function to the cache names;
    // kNoName when it has no symbol.
    uint32_t ResolveName(const LibUnwind& unwind, unw_cursor_t& cursor)
    {
        char mangled[1024];
        unw_word_t offset = 0;
        const int result = unwind.getProcName(&cursor, mangled, sizeof(mangled), &offset);
        // A name cut to the buffer still identifies the function.
        if ((result != 0 && result != -UNW_ENOMEM) || mangled[0] == '\0')
            return kNoName;
        mangled[sizeof(mangled) - 1] = '\0';
        int status = 0;
        char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        const char* name = status == 0 && demangled != nullptr ? demangled : mangled;
        const uint32_t stored = gCacheNames.Add(name, strlen(name));
        free(demangled);
        return stored;
    }

    // Names the frames the cache does not know, walking the stack again with
    // a cursor (the fast walk has none) from a context taken in the capturing
    // function, whose frame the cursor's first step leaves. The walk matches
    // the fast one frame for frame; a frame where they disagree ends the
    // naming. Never inlined, so that its own frame is the one the first step
    // leaves.
    __attribute__((noinline)) void ResolveMissingNames(void* const* frames, int count, int framesAboveFirst)
    {
        const LibUnwind* unwind = GetLibUnwind();
        if (unwind == nullptr)
            return;
        unw_context_t context;
        unw_cursor_t cursor;
        if (unwind->getcontext(&context) != 0 || unwind->initLocal(&cursor, &context) != 0)
            return;
        for (int i = 0; i < framesAboveFirst; ++i)
        {
            if (unwind->step(&cursor) <= 0)
                return;
        }
        for (int i = 0; i < count; ++i)
        {
            unw_word_t ip = 0;
            if (unwind->getReg(&cursor, UNW_REG_IP, &ip) != 0 || reinterpret_cast<void*>(ip) != frames[i])
                return;
            CacheSlot* slot = FindCacheSlot(uintptr_t(ip));
            if (slot->address == 0)
            {
                if (gCacheEntries >= kCacheMaxEntries || gCacheNames.size >= kCacheMaxNameBytes)
                {
                    ClearCache();
                    slot = FindCacheSlot(uintptr_t(ip));
                }
                slot->address = uintptr_t(ip);
                slot->name = ResolveName(*unwind, cursor);
                ++gCacheEntries;
            }
            if (i + 1 < count && unwind->step(&cursor) <= 0)
                return;
        }
    }

    bool AnyNameMissing(void* const* frames, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (FindCacheSlot(uintptr_t(frames[i]))->address == 0)
                return true;
        }
        return false;
    }

    bool ReserveCaptured(int count)
    {
        if (count <= gCapturedCapacity)
            return true;
        int newCapacity = gCapturedCapacity < 64 ? 64 : gCapturedCapacity;
        while (newCapacity < count)
            newCapacity = newCapacity > INT32_MAX / 2 ? count : newCapacity * 2;
        CapturedFrame* grown = static_cast<CapturedFrame*>(realloc(gCaptured, size_t(newCapacity) * sizeof(CapturedFrame)));
        if (grown == nullptr)
            return false;
        gCaptured = grown;
        gCapturedCapacity = newCapacity;
        return true;
    }

    bool IsCaptured(const void* address)
    {
        for (int i = 0; i < gCapturedCount; ++i)
        {
            if (gCaptured[i].address == address)
                return true;
        }
        return false;
    }

    // Records the capture: each of its addresses once, with a copy of its
    // cached name.
    void RecordCapture(void* const* frames, int count)
    {
        gCapturedCount = 0;
        gCaptureNames.size = 0;
        if (!ReserveCaptured(count))
            return;
        for (int i = 0; i < count; ++i)
        {
            if (IsCaptured(frames[i]))
                continue;
            const CacheSlot* slot = FindCacheSlot(uintptr_t(frames[i]));
            uint32_t name = kNoName;
            if (slot->address != 0 && slot->name != kNoName)
            {
                const char* text = gCacheNames.At(slot->name);
                name = gCaptureNames.Add(text, strlen(text));
            }
            gCaptured[gCapturedCount].address = frames[i];
            gCaptured[gCapturedCount].name = name;
            ++gCapturedCount;
        }
    }

    const char* FindCapturedName(const void* address)
    {
        for (int i = 0; i < gCapturedCount; ++i)
        {
            if (gCaptured[i].address == address)
                return gCaptured[i].name == kNoName ? nullptr : gCaptureNames.At(gCaptured[i].name);
        }
        return nullptr;
    }

    struct WalkState
    {
        void** frames;
        int count;
        int max;
    };

    _Unwind_Reason_Code StoreFrame(_Unwind_Context* context, void* data)
    {
        WalkState& state = *static_cast<WalkState*>(data);
        if (state.count >= state.max)
            return _URC_END_OF_STACK;
        const uintptr_t ip = _Unwind_GetIP(context);
        if (ip == 0)
            return _URC_END_OF_STACK;
        state.frames[state.count++] = reinterpret_cast<void*>(ip);
        return _URC_NO_REASON;
    }

    struct ScopedLock
    {
        ScopedLock() { pthread_mutex_lock(&gLock); }
        ~ScopedLock() { pthread_mutex_unlock(&gLock); }
    };
}

namespace LinuxBacktrace
{
    // Never inlined: its own frame is the one the walk leaves out.
    __attribute__((noinline)) int backtrace(void** frames, int max)
    {
        if (frames == nullptr || max <= 0)
            return 0;

        // The fast walk starts with this function's own frame: one slot more.
        const int kStackSlots = 256;
        void* stackSlots[kStackSlots];
        const int slots = max < INT32_MAX ? max + 1 : max;
        void** walked = slots <= kStackSlots ? stackSlots : static_cast<void**>(malloc(size_t(slots) * sizeof(void*)));
        if (walked == nullptr)
            return 0;

        ScopedLock lock;
        // Called here, not in a helper, so that the first frame is this one.
        WalkState state = { walked, 0, slots };
        _Unwind_Backtrace(StoreFrame, &state);
        int count = state.count - 1;
        if (count < 0)
            count = 0;
        memcpy(frames, walked + 1, size_t(count) * sizeof(void*));
        if (walked != stackSlots)
            free(walked);

        DropCacheIfObjectsWereUnloaded();
        if (AnyNameMissing(frames, count))
            ResolveMissingNames(frames, count, 2); // its own frame and this one
        RecordCapture(frames, count);
        return count;
    }

    char** backtrace_symbols(void* const* frames, int count)
    {
        if (frames == nullptr || count <= 0)
            return nullptr;

        static const char kUnknown[] = "???";
        ScopedLock lock;

        size_t textBytes = 0;
        for (int i = 0; i < count; ++i)
        {
            const char* name = FindCapturedName(frames[i]);
            textBytes += (name != nullptr ? strlen(name) : sizeof(kUnknown) - 1) + 1;
        }

        const size_t pointerBytes = size_t(count) * sizeof(char*);
        char** result = static_cast<char**>(malloc(pointerBytes + textBytes));
        if (result == nullptr)
            return nullptr;

        char* text = reinterpret_cast<char*>(result) + pointerBytes;
        for (int i = 0; i < count; ++i)
        {
            const char* name = FindCapturedName(frames[i]);
            if (name == nullptr)
                name = kUnknown;
            const size_t length = strlen(name);
            memcpy(text, name, length + 1);
            result[i] = text;
            text += length + 1;
        }
        return result;
    }
}

// The crash printer. Everything it touches is reserved here, so that a crash
// inside malloc, or with the table's lock held, still gets its trace.
namespace
{
    const int kMaxCrashFrames = 256;
    const size_t kMaxCrashNameLength = 8191;
    const size_t kCrashNameBytes = 256 * 1024;

    void* gCrashFrames[kMaxCrashFrames];
    const char* gCrashNames[kMaxCrashFrames];
    char gCrashNameBytes[kCrashNameBytes];
    char gCrashManagedName[1024];
    char gCrashLine[kMaxCrashNameLength + 64];

    // Kernel id of the thread printing; 0 when none is.
    std::atomic<pid_t> gCrashPrinter{ 0 };
    std::atomic<LinuxBacktraceInternal::CrashCaptureFunction> gCrashCapture{ nullptr };
    std::atomic<int> gCrashOutput{ -1 };

    void* gCrashWalk[kMaxCrashFrames + 1];

    // The compiler runtime's walk (it finds unwind tables without locks or
    // memory of its own) and names from the objects' symbol tables; names
    // are cut to the room left. libunwind's naming allocates, so it is not
    // used here. Never inlined: the walk leaves out its own frame.
    __attribute__((noinline)) int CaptureForCrash(void** frames, const char** names, int max)
    {
        // The walk starts with this function's own frame.
        WalkState state = { gCrashWalk, 0, max + 1 };
        _Unwind_Backtrace(StoreFrame, &state);
        const int count = state.count > 1 ? state.count - 1 : 0;
        size_t used = 0;
        for (int i = 0; i < count; ++i)
        {
            frames[i] = gCrashWalk[i + 1];
            names[i] = nullptr;
            const size_t room = kCrashNameBytes - used;
            if (room < 2)
                continue;
            const size_t size = room < kMaxCrashNameLength + 1 ? room : kMaxCrashNameLength + 1;
            char* name = gCrashNameBytes + used;
            // A return address may lie just past its caller's end.
            const char* address = static_cast<const char*>(frames[i]) - 1;
            if (LookUpElfFunctionName(address, name, size))
            {
                names[i] = name;
                used += strlen(name) + 1;
            }
        }
        return count;
    }

    // Text assembled in gCrashLine and written out whole.
    class CrashLine
    {
    public:
        void Append(const char* text)
        {
            while (*text != '\0' && m_Length < sizeof(gCrashLine))
                gCrashLine[m_Length++] = *text++;
        }

        void AppendDecimal(int value, size_t width)
        {
            char digits[16];
            size_t count = 0;
            unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
            do
            {
                digits[count++] = char('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude != 0);
            size_t written = 0;
            if (value < 0)
            {
                Append("-");
                ++written;
            }
            while (count > 0)
            {
                const char digit[2] = { digits[--count], '\0' };
                Append(digit);
                ++written;
            }
            for (; written < width; ++written)
                Append(" ");
        }

        void AppendAddress(const void* address)
        {
            static const char kHex[] = "0123456789abcdef";
            const uintptr_t value = reinterpret_cast<uintptr_t>(address);
            char text[19] = { '0', 'x' };
            for (int i = 0; i < 16; ++i)
                text[2 + i] = kHex[(value >> (60 - 4 * i)) & 15];
            text[18] = '\0';
            Append(text);
        }

        void WriteTo(int descriptor)
        {
            size_t done = 0;
            while (done < m_Length)
            {
                const ssize_t count = write(descriptor, gCrashLine + done, m_Length - done);
                if (count < 0 && errno == EINTR)
                    continue;
                if (count <= 0)
                    break;
                done += size_t(count);
            }
            m_Length = 0;
        }

    private:
        size_t m_Length = 0;
    };

    const char* CachedName(const void* address)
    {
        const CacheSlot* slot = FindCacheSlot(uintptr_t(address));
        return slot->address != 0 && slot->name != kNoName ? gCacheNames.At(slot->name) : nullptr;
    }

}

void PrintStackTraceLinux(int skipFrames, int maxFrames)
{
    const int savedErrno = errno;
    const pid_t self = pid_t(syscall(SYS_gettid));
    pid_t printer = 0;
    while (!gCrashPrinter.compare_exchange_weak(printer, self, std::memory_order_acquire))
    {
        if (printer == self)
        {
            errno = savedErrno;
            return;
        }
        printer = 0;
        sched_yield();
    }

    // Best effort without the lock: its holder may be the crashed code.
    const bool tableLocked = pthread_mutex_trylock(&gLock) == 0;
    if (maxFrames > kMaxCrashFrames)
        maxFrames = kMaxCrashFrames;
    if (skipFrames < 0)
        skipFrames = 0;
    int count = 0;
    if (maxFrames > 0)
    {
        const LinuxBacktraceInternal::CrashCaptureFunction capture = gCrashCapture.load(std::memory_order_relaxed);
        count = capture != nullptr ? capture(gCrashFrames, gCrashNames, maxFrames) : CaptureForCrash(gCrashFrames, gCrashNames, maxFrames);
    }

    int descriptor = gCrashOutput.load(std::memory_order_relaxed);
    if (descriptor < 0)
        descriptor = GetConsoleFileDescriptor();
    CrashLine line;
    line.Append("Obtained ");
    line.AppendDecimal(count > skipFrames ? count - skipFrames : 0, 0);
    line.Append(" stack frames.\n");
    line.WriteTo(descriptor);
    for (int i = skipFrames; i < count; ++i)
    {
        const char* name = gCrashNames[i];
        // Earlier captures' names are demangled: nicer, when they may be read.
        const char* cached = tableLocked ? CachedName(gCrashFrames[i]) : nullptr;
        if (cached != nullptr)
            name = cached;
        if (name == nullptr || strstr(name, "???") != nullptr)
        {
            name = "(Unknown)";
            if (TryGetManagedMethodFullNameForCrash(gCrashFrames[i], gCrashManagedName, sizeof(gCrashManagedName)))
                name = gCrashManagedName;
        }
        line.Append("#");
        line.AppendDecimal(i - skipFrames, 3);
        line.AppendAddress(gCrashFrames[i]);
        line.Append(" in ");
        line.Append(name);
        line.Append("\n");
        line.WriteTo(descriptor);
    }

    if (tableLocked)
        pthread_mutex_unlock(&gLock);
    gCrashPrinter.store(0, std::memory_order_release);
    errno = savedErrno;
}

namespace LinuxBacktraceInternal
{
    int GetCapturedEntryCount()
    {
        ScopedLock lock;
        return gCapturedCount;
    }

    void LockTable()
    {
        pthread_mutex_lock(&gLock);
    }

    void UnlockTable()
    {
        pthread_mutex_unlock(&gLock);
    }

    void SetCrashCaptureForTests(CrashCaptureFunction capture)
    {
        gCrashCapture.store(capture, std::memory_order_relaxed);
    }

    void SetCrashOutputForTests(int descriptor)
    {
        gCrashOutput.store(descriptor, std::memory_order_relaxed);
    }
}
