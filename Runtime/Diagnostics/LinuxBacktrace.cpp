// Stack walking: the addresses from the compiler runtime's unwinder, the
// names through a libunwind cursor from the ELF symbol tables, demangled by
// the C++ runtime. Knows nothing of managed code.
//
// libunwind is opened privately (RTLD_LOCAL) on the first name lookup: linked
// normally, its _Unwind_* functions would take the place of the compiler
// runtime's for the whole process (C++ exception unwinding included), and its
// own fast walk keeps per-thread caches whose clean-up at thread exit the
// thread sanitizer cannot follow.
#include "Runtime/Diagnostics/LinuxBacktrace.h"

#define UNW_LOCAL_ONLY
#include <cxxabi.h>
#include <dlfcn.h>
#include <libunwind.h>
#include <unwind.h>
#include <link.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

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

    // Records the capture: its addresses and a copy of their cached names.
    void RecordCapture(void* const* frames, int count)
    {
        gCapturedCount = 0;
        gCaptureNames.size = 0;
        if (!ReserveCaptured(count))
            return;
        for (int i = 0; i < count; ++i)
        {
            const CacheSlot* slot = FindCacheSlot(uintptr_t(frames[i]));
            uint32_t name = kNoName;
            if (slot->address != 0 && slot->name != kNoName)
            {
                const char* text = gCacheNames.At(slot->name);
                name = gCaptureNames.Add(text, strlen(text));
            }
            gCaptured[i].address = frames[i];
            gCaptured[i].name = name;
        }
        gCapturedCount = count;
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
