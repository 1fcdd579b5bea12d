#include "Runtime/Scripting/ScriptingGCInstrumentation.h"

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Diagnostics/Stacktrace.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <link.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <functional>
#include <map>

namespace
{
    struct AllocationInfo
    {
        explicit AllocationInfo(size_t inSize = 0, AllocationKind inKind = kAllocNormal)
            : size(inSize)
            , stacktrace(kMemScriptingNativeRuntime)
            , kind(inKind)
        {
        }

        size_t size;
        SavedStacktrace stacktrace; // left empty by the recording
        AllocationKind kind;
    };

    // Ordered by descending start address, so that the first entry not
    // above an address is the block that may hold it.
    typedef std::map<uintptr_t, AllocationInfo, std::greater<uintptr_t>,
        stl_allocator<std::pair<const uintptr_t, AllocationInfo>, kMemScriptingNativeRuntimeId> >
        AllocationMap;
    typedef core::hash_map<uintptr_t, uintptr_t> ReferenceMap;

    RuntimeStatic<AllocationMap> g_Allocations(kMemScriptingNativeRuntime, "Scripting", "WriteBarrierAllocations");
    RuntimeStatic<ReferenceMap, true> g_References(kMemScriptingNativeRuntime, "Scripting", "WriteBarrierReferences");
    Mutex g_AllocMutex;
    Mutex g_RefMutex;
    uintptr_t g_MinHeap = ~uintptr_t(0);
    uintptr_t g_MaxHeap = 0;
    bool g_InstrumentationIsSetup = false;

    const size_t kJumpSize = 12;
    const size_t kWordSize = sizeof(void*);
    const size_t kHeaderSize = 2 * kWordSize;
    const size_t kArrayHeaderSize = 4 * kWordSize;
    const size_t kDetailLimit = 4096;

    // Runtime type codes.
    const int kTypeLastPrimitive = 0x0F; // boolean to pointer
    const int kTypePointer = 0x0F;
    const int kTypeValueType = 0x11;
    const int kTypeClass = 0x12;
    const int kTypeGenericInstance = 0x15;
    const int kTypeNativeInteger = 0x18;
    const int kTypeObject = 0x1C;
    const int kTypeSingleDimensionArray = 0x1D;

    const uint32_t kFieldStatic = 0x10;

    // The collector's own kind-taking allocation, never replaced.
    void* GC_malloc_wrapper(size_t size, AllocationKind kind)
    {
        void* const pointer = GC_malloc_kind(size, int(kind));
        // A failed allocation is neither cleared nor recorded.
        if (pointer == nullptr)
            return nullptr;
        memset(pointer, 0, size);
        TrackAllocation(pointer, size, kind);
        return pointer;
    }

    void* Override_GC_malloc(size_t size)
    {
        return GC_malloc_wrapper(size, kAllocNormal);
    }

    void* Override_GC_malloc_atomic(size_t size)
    {
        return GC_malloc_wrapper(size, kAllocPointerFree);
    }

    void* Override_GC_malloc_uncollectable(size_t size)
    {
        return GC_malloc_wrapper(size, kAllocUncollectable);
    }

    void* Override_GC_gcj_malloc(size_t size, void* descriptor)
    {
        void* const pointer = GC_malloc_wrapper(size, kAllocTyped);
        if (pointer != nullptr && size >= kWordSize)
            memcpy(pointer, &descriptor, sizeof(descriptor));
        return pointer;
    }

    // Explicit frees are ignored while validating: recorded blocks stay put.
    void Override_GC_free(void*)
    {
    }

    void Override_GC_dirty_inner(const void* slot)
    {
        TrackWBarrier(const_cast<void*>(slot));
    }

    struct Patch
    {
        const char* name;
        void* target;
        void* replacement;
    };

    template<typename Function>
    void* AddressOf(Function function)
    {
        void* address = nullptr;
        static_assert(sizeof(function) == sizeof(address), "function pointers are one word");
        memcpy(&address, &function, sizeof(address));
        return address;
    }

    // The symbol's size when the address is the start of a function symbol
    // of its library; 0 when that cannot be told.
    size_t FunctionSymbolSize(void* address)
    {
        Dl_info info;
        ElfW(Sym)* symbol = nullptr;
        if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) == 0 || symbol == nullptr)
            return 0;
        if (info.dli_saddr != address || ELF64_ST_TYPE(symbol->st_info) != STT_FUNC)
            return 0;
        return size_t(symbol->st_size);
    }

    // The pages that hold the function's first bytes.
    void PagesOf(void* address, uintptr_t& start, size_t& length)
    {
        const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
        start = reinterpret_cast<uintptr_t>(address) & ~(pageSize - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(address) + kJumpSize + pageSize - 1) & ~(pageSize - 1);
        length = size_t(end - start);
    }

    bool Protect(void* address, int protection)
    {
        uintptr_t start;
        size_t length;
        PagesOf(address, start, length);
        if (mprotect(reinterpret_cast<void*>(start), length, protection) == 0)
            return true;
        DebugStringToFile(Format("mprotect failed: %s\n", strerror(errno)), __FILE__, __LINE__, -1, kError);
        return false;
    }

    // Load the replacement's address into a register, jump through it.
    void WriteJump(void* target, void* replacement)
    {
        uint8_t jump[kJumpSize] = { 0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0 };
        const uint64_t address = reinterpret_cast<uintptr_t>(replacement);
        for (int i = 0; i < 8; ++i)
            jump[2 + i] = uint8_t(address >> (8 * i));
        memcpy(target, jump, sizeof(jump));
        __builtin___clear_cache(static_cast<char*>(target), static_cast<char*>(target) + kJumpSize);
    }

    // Reads a word without faulting; false when it is not readable.
    bool ReadWordSafely(uintptr_t address, uintptr_t& value)
    {
        struct iovec local = { &value, sizeof(value) };
        struct iovec remote = { reinterpret_cast<void*>(address), sizeof(value) };
        return address != 0 && process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(sizeof(value));
    }

    uintptr_t ReadWord(uintptr_t address)
    {
        uintptr_t value;
        memcpy(&value, reinterpret_cast<const void*>(address), sizeof(value));
        return value;
    }

    // The class of a block that is a managed object: its first word is a
    // type record whose first word is a class with a name. Every step is
    // read without faulting, so a block of plain data is no object.
    MonoClass* ClassOfValidObject(uintptr_t block)
    {
        uintptr_t vtable = 0;
        uintptr_t klass = 0;
        uintptr_t probe = 0;
        if (!ReadWordSafely(block, vtable) || !ReadWordSafely(vtable, klass) || !ReadWordSafely(klass, probe))
            return nullptr;
        MonoClass* const candidate = reinterpret_cast<MonoClass*>(klass);
        // The class must be the one whose type record in this domain is the block's.
        MonoDomain* const domain = mono_domain_get != nullptr ? mono_domain_get() : nullptr;
        if (domain == nullptr || mono_class_vtable == nullptr)
            return nullptr;
        if (reinterpret_cast<uintptr_t>(mono_class_vtable(domain, candidate)) != vtable)
            return nullptr;
        const char* const name = mono_class_get_name(candidate);
        return name != nullptr && name[0] != '\0' ? candidate : nullptr;
    }

    core::string ObjectName(uintptr_t block)
    {
        MonoClass* klass = ClassOfValidObject(block);
        if (klass == nullptr)
            return core::string();
        core::string classes;
        MonoClass* outermost = klass;
        for (MonoClass* current = klass; current != nullptr; current = mono_class_get_nesting_type(current))
        {
            const char* const name = mono_class_get_name(current);
            classes = classes.empty() ? core::string(name) : core::string(name) + "/" + classes;
            outermost = current;
        }
        const char* const nameSpace = mono_class_get_namespace(outermost);
        return core::string(nameSpace != nullptr ? nameSpace : "") + "::" + classes;
    }

    int TypeCodeOf(MonoClass* klass)
    {
        return mono_type_get_type(mono_class_get_type(klass));
    }

    // The span a field of the class covers.
    size_t FieldExtent(MonoClass* fieldClass)
    {
        return mono_class_is_valuetype(fieldClass) ? size_t(mono_class_instance_size(fieldClass)) - kHeaderSize : kWordSize;
    }

    bool ShouldBeTreatedAsReference(MonoClass* klass, size_t offset, int depth = 0);

    // The fields of the class and its bases decide; the first covering one wins.
    bool DecideByFields(MonoClass* klass, size_t offset, int depth, bool& decided)
    {
        decided = true;
        for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
        {
            void* iterator = nullptr;
            while (MonoClassField* const field = mono_class_get_fields(current, &iterator))
            {
                if ((mono_field_get_flags(field) & kFieldStatic) != 0)
                    continue;
                MonoClass* const fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
                const size_t fieldOffset = size_t(mono_field_get_offset(field));
                if (fieldClass == nullptr || offset < fieldOffset || offset >= fieldOffset + FieldExtent(fieldClass))
                    continue;
                if (mono_class_is_valuetype(fieldClass) || TypeCodeOf(fieldClass) == kTypePointer)
                    return ShouldBeTreatedAsReference(fieldClass, offset - fieldOffset + kHeaderSize, depth + 1);
                printf_console("Field: %s %s\n", mono_class_get_name(fieldClass), mono_field_get_name(field));
                return true;
            }
        }
        decided = false;
        return false;
    }

    void PrintCandidateFields(MonoClass* klass, size_t offset)
    {
        printf_console("Can't figure out what is at offset %zx of %s.\n", offset, mono_class_get_name(klass));
        for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
        {
            void* iterator = nullptr;
            while (MonoClassField* const field = mono_class_get_fields(current, &iterator))
            {
                if ((mono_field_get_flags(field) & kFieldStatic) != 0)
                    continue;
                MonoClass* const fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
                const size_t fieldOffset = size_t(mono_field_get_offset(field));
                const size_t extent = fieldClass != nullptr && mono_class_is_valuetype(fieldClass)
                    ? size_t(mono_class_instance_size(fieldClass))
                    : kWordSize;
                printf_console("Candidate field: %s %s %zx-%zx\n", fieldClass != nullptr ? mono_class_get_name(fieldClass) : "",
                    mono_field_get_name(field), fieldOffset, fieldOffset + extent);
            }
        }
    }

    bool ShouldBeTreatedAsReference(MonoClass* klass, size_t offset, int depth)
    {
        // Nested value types end at primitives; a deeper chain is no layout.
        if (klass == nullptr || depth > 64)
            return false;
        const int code = TypeCodeOf(klass);
        switch (code)
        {
            case kTypeValueType:
            case kTypeClass:
            case kTypeGenericInstance:
            case kTypeObject:
            {
                bool decided = false;
                const bool answer = DecideByFields(klass, offset, depth, decided);
                if (decided)
                    return answer;
                PrintCandidateFields(klass, offset);
                // A reference type's uncovered word may still be a reference;
                // a value type's is padding (it has no element size).
                return !mono_class_is_valuetype(klass);
            }
            case kTypeSingleDimensionArray:
            {
                MonoClass* const element = mono_class_get_element_class(klass);
                if (element == nullptr || !mono_class_is_valuetype(element))
                    return true;
                const size_t elementSize = size_t(mono_array_element_size(klass));
                // The bounds and length words before the elements hold no reference.
                if (offset < kArrayHeaderSize || elementSize == 0)
                    return false;
                return ShouldBeTreatedAsReference(element, (offset - kArrayHeaderSize) % elementSize + kHeaderSize, depth + 1);
            }
            default:
                if ((code >= 0x01 && code <= kTypeLastPrimitive) || code == kTypeNativeInteger)
                    return false;
                DebugStringToFile("Unknown scripting type.\n", __FILE__, __LINE__, -1, kError);
                return false;
        }
    }

    void LogError(uintptr_t allocation, const AllocationInfo& info, uintptr_t slot, uintptr_t target)
    {
        const size_t offset = size_t(slot - allocation);
        if (offset >= kDetailLimit)
            return;
        const core::string trace = GetReadableStackTrace(info.stacktrace);
        printf_console("In object %p (%s) with size %zx at offset %zx, allocated at \n%s\n", reinterpret_cast<void*>(allocation),
            ObjectName(allocation).c_str(), info.size, offset, trace.c_str());
        printf_console("Points to object %p of type (%s)\n", reinterpret_cast<void*>(target), ObjectName(target).c_str());
    }

    void AppendFinding(core::string& report, const core::string& text)
    {
        if (report[report.size() - 1] != '[')
            report.push_back(',');
        report.push_back('"');
        report.append(text);
        report.push_back('"');
        printf_console("%s\n", text.c_str());
    }

    // One recorded block's reference-like words.
    void ScanAllocation(core::string& report, AllocationMap& allocations, ReferenceMap& references, uintptr_t start, const AllocationInfo& info)
    {
        if (info.kind == kAllocPointerFree)
            return;
        bool hasBitmap = false;
        uintptr_t bitmap = 0;
        if (info.kind == kAllocTyped && info.size >= kWordSize)
        {
            const uintptr_t descriptor = ReadWord(start);
            uintptr_t word = 0;
            if (ReadWordSafely(descriptor + kWordSize, word) && (word & 3) == 1)
            {
                hasBitmap = true;
                bitmap = word;
            }
        }
        MonoClass* const objectClass = ClassOfValidObject(start);
        for (size_t offset = kHeaderSize; offset + kWordSize <= info.size; offset += kWordSize)
        {
            const size_t wordIndex = offset / kWordSize;
            if (hasBitmap && ((bitmap >> ((63 - wordIndex) % 64)) & 1) == 0)
                continue;
            const uintptr_t slot = start + offset;
            const uintptr_t value = ReadWord(slot);
            if (value < g_MinHeap || value >= g_MaxHeap)
                continue;
            AllocationMap::const_iterator const holder = allocations.lower_bound(value);
            if (holder == allocations.end() || holder->first == start || holder->second.kind == kAllocUncollectable
                || value >= holder->first + holder->second.size)
                continue;
            ReferenceMap::const_iterator const tracked = references.find(slot);
            if (tracked != references.end() && tracked->second == value)
                continue;
            if (objectClass != nullptr && !ShouldBeTreatedAsReference(objectClass, offset))
                continue;
            const core::string text = tracked == references.end()
                ? Format("%p looks like a reference to %p, but was not found in tracked references", reinterpret_cast<void*>(slot),
                    reinterpret_cast<void*>(value))
                : Format("%p does not match tracked value (%p!=%p).", reinterpret_cast<void*>(slot), reinterpret_cast<void*>(tracked->first),
                    reinterpret_cast<void*>(tracked->second));
            AppendFinding(report, text);
            LogError(start, info, slot, holder->first);
        }
    }
}

void TrackAllocation(void* pointer, size_t size, AllocationKind kind)
{
    if (pointer == nullptr)
        return;
    Mutex::AutoLock lock(g_AllocMutex);
    const uintptr_t start = reinterpret_cast<uintptr_t>(pointer);
    AllocationInfo& info = (*g_Allocations)[start];
    info.size = size;
    info.kind = kind;
    memset(pointer, 0, size);
    if (start < g_MinHeap)
        g_MinHeap = start;
    if (start + size > g_MaxHeap)
        g_MaxHeap = start + size;
}

void TrackWBarrier(void* slot)
{
    if (slot == nullptr)
        return;
    Mutex::AutoLock lock(g_RefMutex);
    const uintptr_t address = reinterpret_cast<uintptr_t>(slot);
    const uintptr_t value = ReadWord(address);
    ReferenceMap::insert_result const inserted = g_References->insert(address, value);
    if (!inserted.second)
        inserted.first->second = value;
}

void SetupGCInstrumentation()
{
    const Patch patches[] = {
        { "GC_dirty_inner", AddressOf(GC_dirty_inner), AddressOf(&Override_GC_dirty_inner) },
        { "GC_free", AddressOf(GC_free), AddressOf(&Override_GC_free) },
        { "GC_malloc", AddressOf(GC_malloc), AddressOf(&Override_GC_malloc) },
        { "GC_malloc_uncollectable", AddressOf(GC_malloc_uncollectable), AddressOf(&Override_GC_malloc_uncollectable) },
        { "GC_malloc_atomic", AddressOf(GC_malloc_atomic), AddressOf(&Override_GC_malloc_atomic) },
        { "GC_gcj_malloc", AddressOf(GC_gcj_malloc), AddressOf(&Override_GC_gcj_malloc) },
    };

    // Everything is checked before anything is written.
    core::string missing;
    core::string tooShort;
    if (GC_malloc_kind == nullptr)
        missing = "GC_malloc_kind";
    for (const Patch& patch : patches)
    {
        if (patch.target == nullptr)
            missing += core::string(missing.empty() ? "" : ", ") + patch.name;
        else if (FunctionSymbolSize(patch.target) < kJumpSize)
            tooShort += core::string(tooShort.empty() ? "" : ", ") + patch.name;
    }
    if (!missing.empty() || !tooShort.empty())
    {
        core::string message("Write-barrier validation is off, nothing was instrumented:");
        if (!missing.empty())
            message += " the scripting runtime lacks " + missing + ";";
        if (!tooShort.empty())
            message += " no room for the jump in " + tooShort + ";";
        message[message.size() - 1] = '.';
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
        return;
    }

    // Writable first, all of them; a page that cannot be made writable
    // leaves every function as it was.
    size_t writable = 0;
    for (; writable < sizeof(patches) / sizeof(patches[0]); ++writable)
    {
        if (!Protect(patches[writable].target, PROT_READ | PROT_WRITE))
            break;
    }
    const bool allWritable = writable == sizeof(patches) / sizeof(patches[0]);
    if (allWritable)
    {
        for (const Patch& patch : patches)
            WriteJump(patch.target, patch.replacement);
    }
    for (size_t i = 0; i < writable; ++i)
        Protect(patches[i].target, PROT_READ | PROT_EXEC);
    if (allWritable)
        g_InstrumentationIsSetup = true;
}

void VerifyHeapIfNeeded()
{
    if (!g_InstrumentationIsSetup)
        return;
    Mutex::AutoLock allocationLock(g_AllocMutex);
    Mutex::AutoLock referenceLock(g_RefMutex);
    AllocationMap& allocations = *g_Allocations;
    ReferenceMap& references = *g_References;

    core::string report("##vqe:{\"type\":\"WriteBarriers\",");
    report.append("\"missingBarriers\":[");
    printf_console("Verifying heap from %llx to %llx with %d allocations.\n", static_cast<unsigned long long>(g_MinHeap),
        static_cast<unsigned long long>(g_MaxHeap), int(allocations.size()));
    int count = 0;
    for (AllocationMap::const_iterator it = allocations.begin(); it != allocations.end(); ++it, ++count)
    {
        if (count % 1000 == 0)
            printf_console("checking #%d\n", count);
        ScanAllocation(report, allocations, references, it->first, it->second);
    }
    report.append("]}");
    allocations.clear();
    ReferenceMap empty(references.get_memory_label());
    references.swap(empty);

    DebugStringToFile(report, __FILE__, __LINE__, -1, LogMessageFlags(kLog | kNoStacktrace));
}

bool GCInstrumentationIsEnabled()
{
    return g_InstrumentationIsSetup;
}
