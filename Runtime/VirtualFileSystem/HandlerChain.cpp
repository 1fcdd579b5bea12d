#include "Runtime/VirtualFileSystem/HandlerChain.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Misc/AllocatorLabels.h"

HandlerChain::HandlerChain()
    : m_Handlers(kMemDynamicArray)
{
}

HandlerChain::~HandlerChain()
{
}

HandlerChain& HandlerChain::First(FileSystemHandler* handler)
{
    m_Handlers.clear_dealloc();
    return Then(handler);
}

HandlerChain& HandlerChain::Then(FileSystemHandler* handler)
{
    if (handler != nullptr)
        m_Handlers.push_back(handler);
    return *this;
}

FileEntryData HandlerChain::Bind(const FileEntryData& entry, FileSystemHandler* handler)
{
    FileEntryData bound(entry.path);
    handler->InitializeFileEntry(bound);
    return bound;
}

FileSystemHandler* HandlerChain::FirstThatHas(const FileEntryData& entry) const
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (m_Handlers[i - 1]->Exists(Bind(entry, m_Handlers[i - 1])))
            return m_Handlers[i - 1];
    }
    return nullptr;
}

// The chain keeps no open files of its own.
bool HandlerChain::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        FileEntryData bound = Bind(entry, m_Handlers[i - 1]);
        if (m_Handlers[i - 1]->Open(bound, permission, behavior))
            return m_Handlers[i - 1]->Close(bound);
    }
    return false;
}

bool HandlerChain::Close(FileEntryData&) { return true; }

bool HandlerChain::Read(FileEntryData&, size_t, void*, size_t* read)
{
    if (read != nullptr)
        *read = 0;
    return false;
}

bool HandlerChain::Write(FileEntryData&, size_t, const void*, size_t* written)
{
    if (written != nullptr)
        *written = 0;
    return false;
}

uint64_t HandlerChain::Size(const FileEntryData& entry) const
{
    FileSystemHandler* const handler = FirstThatHas(entry);
    return handler != nullptr ? handler->Size(Bind(entry, handler)) : 0;
}

bool HandlerChain::Exists(const FileEntryData& entry) const
{
    return FirstThatHas(entry) != nullptr;
}

bool HandlerChain::IsDir(const FileEntryData& entry) const
{
    FileSystemHandler* const handler = FirstThatHas(entry);
    return handler != nullptr && handler->IsDir(Bind(entry, handler));
}

bool HandlerChain::Parent(const FileEntryData& entry, core::string& parentPath) const
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (m_Handlers[i - 1]->Parent(Bind(entry, m_Handlers[i - 1]), parentPath))
            return true;
    }
    return false;
}

#define CHAIN_FIRST_SUCCESS(call)                                   \
    for (size_t i = m_Handlers.size(); i > 0; --i)                  \
    {                                                               \
        FileSystemHandler* const handler = m_Handlers[i - 1];       \
        FileEntryData bound = Bind(entry, handler);                 \
        if (handler->call)                                          \
            return true;                                            \
    }                                                               \
    return false

bool HandlerChain::CreateAsFile(FileEntryData& entry) { CHAIN_FIRST_SUCCESS(CreateAsFile(bound)); }
bool HandlerChain::CreateAsDir(FileEntryData& entry) { CHAIN_FIRST_SUCCESS(CreateAsDir(bound)); }
bool HandlerChain::Delete(FileEntryData& entry, bool recursive) { CHAIN_FIRST_SUCCESS(Delete(bound, recursive)); }
// A lock lives with the handler's own record; the chain cannot hand it back.
bool HandlerChain::Lock(FileEntryData& entry, FileLockMode mode) { CHAIN_FIRST_SUCCESS(Lock(bound, mode)); }

#undef CHAIN_FIRST_SUCCESS

bool HandlerChain::Copy(FileEntryData& source, FileEntryData& destination)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        FileSystemHandler* const handler = m_Handlers[i - 1];
        FileEntryData from = Bind(source, handler);
        FileEntryData to = Bind(destination, handler);
        if (handler->Copy(from, to))
            return true;
    }
    return false;
}

bool HandlerChain::AtomicMove(FileEntryData& source, FileEntryData& destination)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        FileSystemHandler* const handler = m_Handlers[i - 1];
        FileEntryData from = Bind(source, handler);
        FileEntryData to = Bind(destination, handler);
        if (handler->AtomicMove(from, to))
            return true;
    }
    source.lastError = kFileErrorOther;
    return false;
}

bool HandlerChain::Enumerate(const char* path, FileEntryInfoArray* results, bool recursive, void** userData, FileEnumerationFlag flags) const
{
    bool any = false;
    for (size_t i = m_Handlers.size(); i > 0; --i)
        any = m_Handlers[i - 1]->Enumerate(path, results, recursive, userData, flags) || any;
    return any;
}
