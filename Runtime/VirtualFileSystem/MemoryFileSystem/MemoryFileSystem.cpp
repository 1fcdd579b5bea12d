#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Utilities/algorithm_utility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/FileNameFilters.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MultiBlocksMemoryFileData.h"

#include <stdint.h>
#include <string.h>

static profiling::Marker gMemoryFileSystemOpenProfiler(profiling::kLoading, "Loading.MemoryFileSystemOpen", 0);
static profiling::Marker gMemoryFileSystemCloseProfiler(profiling::kLoading, "Loading.MemoryFileSystemClose", 0);
static profiling::Marker gMemoryFileSystemSizeProfiler(profiling::kLoading, "Loading.MemoryFileSystemSize", 0);
static profiling::Marker gMemoryFileSystemReadProfiler(profiling::kLoading, "Loading.MemoryFileSystemRead", 0);
static profiling::Marker gMemoryFileSystemWriteProfiler(profiling::kLoading, "Loading.MemoryFileSystemWrite", 0);

namespace
{
    MemoryFile* OpenFileOf(const FileEntryData& entry)
    {
        return static_cast<MemoryFile*>(entry.openFile);
    }

    MemoryFileData* CreateEmptyFileData()
    {
        return new (kMemFile, alignof(MultiBlocksMemoryFileData), __FILE__, __LINE__)
            MultiBlocksMemoryFileData(kMemFile, MultiBlocksMemoryFileData::kDefaultBlockSize);
    }

    const char* LastComponent(const char* path)
    {
        const char* slash = strrchr(path, '/');
        return slash != nullptr ? slash + 1 : path;
    }
}

MemoryFileSystem::MemoryFileSystem(const char* root)
    : m_Root(root != nullptr ? root : "", kMemFile)
    , m_Nodes(kMemFile)
{
    if (!m_Root.empty() && m_Root[m_Root.size() - 1] == '/')
        m_Root.erase(m_Root.size() - 1);
    Mutex::AutoLock lock(m_Mutex);
    CreateNodeLocked("", nullptr);
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (Node* node : m_Nodes)
        DestroyNode(node);
}

core::string MemoryFileSystem::RelativePath(const char* path) const
{
    const char* start = path;
    if (!m_Root.empty() && strncmp(start, m_Root.c_str(), m_Root.size()) == 0)
        start += m_Root.size();
    while (*start == '/')
        ++start;
    size_t length = strlen(start);
    while (length > 0 && start[length - 1] == '/')
        --length;
    return core::string(start, length, kMemFile);
}

core::string MemoryFileSystem::MakeKey(const char* path) const
{
    core::string key = RelativePath(path);
    ToLowerInplace(key);
    return key;
}

size_t MemoryFileSystem::LowerBoundLocked(const core::string& key) const
{
    const auto less = [](const Node* node, const core::string& wanted) { return node->key.compare(wanted) < 0; };
    return size_t(LowerBound(m_Nodes.begin(), m_Nodes.size(), key, less) - m_Nodes.begin());
}

MemoryFileSystem::Node* MemoryFileSystem::FindLocked(const core::string& key) const
{
    const size_t index = LowerBoundLocked(key);
    if (index < m_Nodes.size() && m_Nodes[index]->key == key)
        return m_Nodes[index];
    return nullptr;
}

MemoryFileSystem::Node* MemoryFileSystem::CreateNodeLocked(const char* path, MemoryFileData* data)
{
    Node* node = new (kMemFile, alignof(Node), __FILE__, __LINE__) Node{
        MakeKey(path), RelativePath(path), data, 0, 0, 0, false, GetCurrentTimeAsDateTime() };
    m_Nodes.insert(m_Nodes.begin() + LowerBoundLocked(node->key), node);
    return node;
}

void MemoryFileSystem::DestroyNode(Node* node)
{
    if (node->data != nullptr)
        node->data->Release();
    delete_internal(node, kMemFile);
}

void MemoryFileSystem::ChildRangeLocked(const core::string& key, size_t& first, size_t& last) const
{
    // The root holds every other node; a folder the keys that go on with "/".
    core::string prefix(key, kMemFile);
    if (!prefix.empty())
        prefix += '/';
    first = LowerBoundLocked(prefix);
    last = first;
    while (last < m_Nodes.size() && m_Nodes[last]->key.compare(0, prefix.size(), prefix) == 0)
        ++last;
    if (prefix.empty() && first < last && m_Nodes[first]->key.empty())
        ++first;
}

bool MemoryFileSystem::HasOpenWriterLocked(size_t first, size_t last) const
{
    for (size_t i = first; i < last; ++i)
    {
        if (m_Nodes[i]->IsOpenForWriting())
            return true;
    }
    return false;
}

int MemoryFileSystem::GetFileRefCount(const char* path)
{
    Mutex::AutoLock lock(m_Mutex);
    const Node* node = FindLocked(MakeKey(path));
    return node != nullptr && node->data != nullptr ? node->data->GetRefCount() : 0;
}

bool MemoryFileSystem::CanHandle(const char* path) const
{
    return !m_Root.empty() && strncmp(path, m_Root.c_str(), m_Root.size()) == 0;
}

bool MemoryFileSystem::IsAbsoluteFilePath(const char* path) const
{
    return CanHandle(path);
}

core::string MemoryFileSystem::ToAbsolute(const char* path) const
{
    return core::string(path);
}

const char* MemoryFileSystem::Name() const
{
    return m_Root.c_str();
}

bool MemoryFileSystem::Parent(const FileEntryData& entry, core::string& parentPath) const
{
    size_t length = strlen(entry.path);
    while (length > 0 && entry.path[length - 1] == '/')
        --length;
    while (length > 0 && entry.path[length - 1] != '/')
        --length;
    if (length == 0)
        return false;
    while (length > 1 && entry.path[length - 1] == '/')
        --length;
    parentPath.assign(entry.path, length);
    return true;
}

const char* MemoryFileSystem::Filename(const FileEntryData& entry) const
{
    return LastComponent(entry.path);
}

bool MemoryFileSystem::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior)
{
    (void)behavior;
    PROFILER_AUTO(gMemoryFileSystemOpenProfiler);
    if (entry.openFile != nullptr)
        Close(entry);
    if (permission < kReadPermission || permission > kAppendPermission)
        return false;

    Mutex::AutoLock lock(m_Mutex);
    const core::string key = MakeKey(entry.path);
    Node* node = FindLocked(key);
    if (permission == kReadPermission)
    {
        if (node == nullptr || node->IsOpenForWriting())
        {
            entry.lastError = node == nullptr ? kFileErrorNotFound : kFileErrorAccessDenied;
            return false;
        }
        // Reading a folder gives no bytes; only the root and files open.
        if (node->IsDir())
        {
            entry.lastError = kFileErrorAccessDenied;
            return false;
        }
    }
    else
    {
        if (node == nullptr)
            node = CreateNodeLocked(entry.path, CreateEmptyFileData());
        if (node->IsDir() || node->IsOpenForWriting())
        {
            entry.lastError = kFileErrorAccessDenied;
            return false;
        }
        if (node->copyOnWrite)
        {
            // Another node still shares the data: take a private copy first
            // (or an empty one when the open truncates anyway).
            if (node->data->GetRefCount() > 1)
            {
                MemoryFileData* own = permission == kWritePermission ? CreateEmptyFileData() : node->data->Clone();
                if (own == nullptr)
                {
                    entry.lastError = kFileErrorOther;
                    return false;
                }
                node->data->Release();
                node->data = own;
            }
            node->copyOnWrite = false;
        }
    }

    MemoryFile* file = new (kMemFile, alignof(MemoryFile), __FILE__, __LINE__) MemoryFile{ node->data, permission, 0 };
    file->data->AddRef();
    if (permission == kWritePermission)
        file->data->SetLength(0);
    else if (permission == kAppendPermission)
        file->position = file->data->Size();
    if (permission == kReadPermission)
        ++node->readers;
    else
        ++node->writers;

    entry.openFile = file;
    entry.entryHandler = this;
    entry.accessorHandler = this;
    entry.lastError = kFileErrorNone;
    return true;
}

bool MemoryFileSystem::Close(FileEntryData& entry)
{
    PROFILER_AUTO(gMemoryFileSystemCloseProfiler);
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return true;
    {
        Mutex::AutoLock lock(m_Mutex);
        // The node may have been deleted, replaced or moved meanwhile: only
        // the node that still holds this data counts the file as open.
        Node* node = FindLocked(MakeKey(entry.path));
        if (node != nullptr && node->data == file->data)
        {
            int& count = file->permission == kReadPermission ? node->readers : node->writers;
            if (count > 0)
                --count;
        }
    }
    file->data->Release();
    delete_internal(file, kMemFile);
    entry.openFile = nullptr;
    entry.lastError = kFileErrorNone;
    return true;
}

bool MemoryFileSystem::Read(FileEntryData& entry, size_t size, void* buffer, size_t* read)
{
    PROFILER_AUTO(gMemoryFileSystemReadProfiler);
    if (read != nullptr)
        *read = 0;
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr || !file->CanRead())
        return false;
    const uint64_t fileSize = file->data->Size();
    if (file->position > fileSize)
        return false;
    const size_t count = file->data->Read(size_t(file->position), size, buffer);
    file->position += count;
    if (read != nullptr)
        *read = count;
    // Like every accessor: nothing read at the end of the file is a false.
    return count > 0 || size == 0;
}

bool MemoryFileSystem::Write(FileEntryData& entry, size_t size, const void* data, size_t* written)
{
    PROFILER_AUTO(gMemoryFileSystemWriteProfiler);
    if (written != nullptr)
        *written = 0;
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr || !file->CanWrite())
        return false;
    if (file->permission == kAppendPermission)
        file->position = file->data->Size();
    const size_t count = file->data->Write(size_t(file->position), size, data);
    file->position += count;
    if (written != nullptr)
        *written = count;
    return count == size;
}

bool MemoryFileSystem::Seek(FileEntryData& entry, int64_t offset, FileOrigin origin)
{
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    const int64_t size = int64_t(file->data->Size());
    int64_t base = 0;
    if (origin == kCurrent)
        base = int64_t(file->position);
    else if (origin == kEnd)
        base = size;
    // Overflowing sums and positions outside the file fail alike.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0 || base + offset > size)
        return false;
    file->position = uint64_t(base + offset);
    return true;
}

uint64_t MemoryFileSystem::Position(const FileEntryData& entry) const
{
    const MemoryFile* file = OpenFileOf(entry);
    return file != nullptr ? file->position : 0;
}

bool MemoryFileSystem::SetLength(FileEntryData& entry, uint64_t length)
{
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr || !file->CanWrite())
        return false;
    file->data->SetLength(size_t(length));
    return true;
}

uint64_t MemoryFileSystem::Size(const FileEntryData& entry) const
{
    PROFILER_AUTO(gMemoryFileSystemSizeProfiler);
    if (const MemoryFile* file = OpenFileOf(entry))
        return file->data->Size();
    Mutex::AutoLock lock(m_Mutex);
    const Node* node = FindLocked(MakeKey(entry.path));
    return node != nullptr && !node->IsDir() ? node->data->Size() : 0;
}

bool MemoryFileSystem::Exists(const FileEntryData& entry) const
{
    Mutex::AutoLock lock(m_Mutex);
    return FindLocked(MakeKey(entry.path)) != nullptr;
}

bool MemoryFileSystem::IsDir(const FileEntryData& entry) const
{
    Mutex::AutoLock lock(m_Mutex);
    const Node* node = FindLocked(MakeKey(entry.path));
    return node != nullptr && node->IsDir();
}

bool MemoryFileSystem::IsHidden(const FileEntryData& entry) const
{
    Mutex::AutoLock lock(m_Mutex);
    const Node* node = FindLocked(MakeKey(entry.path));
    return node != nullptr && (node->flags & kFileFlagHidden) != 0;
}

bool MemoryFileSystem::IsLocked(const FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    const Node* node = FindLocked(MakeKey(entry.path));
    return node != nullptr && !node->IsDir() && node->IsOpenForWriting();
}

DateTime MemoryFileSystem::LastModified(const FileEntryData& entry) const
{
    Mutex::AutoLock lock(m_Mutex);
    const Node* node = FindLocked(MakeKey(entry.path));
    return node != nullptr ? node->lastModified : DateTime();
}

bool MemoryFileSystem::SetFlags(FileEntryData& entry, uint32_t mask, uint32_t flags)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindLocked(MakeKey(entry.path));
    if (node == nullptr)
    {
        entry.lastError = kFileErrorNotFound;
        return false;
    }
    node->flags = (node->flags & ~mask) | flags;
    return true;
}

bool MemoryFileSystem::CreateEntry(FileEntryData& entry, bool asFile)
{
    Mutex::AutoLock lock(m_Mutex);
    if (FindLocked(MakeKey(entry.path)) != nullptr)
    {
        entry.lastError = kFileErrorAlreadyExists;
        return false;
    }
    CreateNodeLocked(entry.path, asFile ? CreateEmptyFileData() : nullptr);
    entry.lastError = kFileErrorNone;
    return true;
}

bool MemoryFileSystem::CreateAsFile(FileEntryData& entry)
{
    return CreateEntry(entry, true);
}

bool MemoryFileSystem::CreateAsDir(FileEntryData& entry)
{
    return CreateEntry(entry, false);
}

bool MemoryFileSystem::Delete(FileEntryData& entry, bool recursive)
{
    Mutex::AutoLock lock(m_Mutex);
    const core::string key = MakeKey(entry.path);
    const size_t index = LowerBoundLocked(key);
    if (key.empty() || index >= m_Nodes.size() || m_Nodes[index]->key != key)
    {
        entry.lastError = key.empty() ? kFileErrorAccessDenied : kFileErrorNotFound;
        return false;
    }
    if (m_Nodes[index]->IsDir())
    {
        size_t first, last;
        ChildRangeLocked(key, first, last);
        if (first < last)
        {
            if (!recursive)
            {
                entry.lastError = kFileErrorOther;
                return false;
            }
            for (size_t i = first; i < last; ++i)
                DestroyNode(m_Nodes[i]);
            m_Nodes.erase(m_Nodes.begin() + first, m_Nodes.begin() + last);
        }
    }
    DestroyNode(m_Nodes[index]);
    m_Nodes.erase(m_Nodes.begin() + index);
    entry.lastError = kFileErrorNone;
    return true;
}

bool MemoryFileSystem::Copy(FileEntryData& source, FileEntryData& destination)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* from = FindLocked(MakeKey(source.path));
    if (from == nullptr || from->IsDir() || from->IsOpenForWriting())
    {
        source.lastError = from == nullptr ? kFileErrorNotFound : kFileErrorAccessDenied;
        return false;
    }
    Node* to = FindLocked(MakeKey(destination.path));
    if (to == from)
        return true;
    // Replacing a folder would orphan what lies below it; replacing the data
    // under an open writer would lose its writes.
    if (to != nullptr && (to->IsDir() || to->IsOpenForWriting()))
    {
        destination.lastError = kFileErrorAccessDenied;
        return false;
    }
    if (to == nullptr)
        to = CreateNodeLocked(destination.path, nullptr);
    from->data->AddRef();
    if (to->data != nullptr)
        to->data->Release();
    to->data = from->data;
    // Both sides share the bytes now; whichever is written first copies them.
    to->copyOnWrite = true;
    from->copyOnWrite = true;
    to->lastModified = GetCurrentTimeAsDateTime();
    return true;
}

bool MemoryFileSystem::AtomicMove(FileEntryData& source, FileEntryData& destination)
{
    Mutex::AutoLock lock(m_Mutex);
    const core::string fromKey = MakeKey(source.path);
    const core::string toKey = MakeKey(destination.path);
    Node* from = FindLocked(fromKey);
    Node* to = FindLocked(toKey);
    if (fromKey.empty() || from == nullptr)
    {
        source.lastError = fromKey.empty() ? kFileErrorAccessDenied : kFileErrorNotFound;
        return false;
    }
    if (to == from || (to != nullptr && (to->IsDir() || to->IsOpenForWriting())))
    {
        destination.lastError = kFileErrorAccessDenied;
        return false;
    }
    size_t first, last;
    ChildRangeLocked(fromKey, first, last);
    // A file being written keeps its place, alone or inside a moved folder:
    // its writer's Close must still find it.
    if (from->IsOpenForWriting() || (from->IsDir() && HasOpenWriterLocked(first, last)))
    {
        source.lastError = kFileErrorAccessDenied;
        return false;
    }

    // Take the moved nodes out, then put them back under their new keys,
    // replacing what is there.
    dynamic_array<Node*> moved(kMemFile);
    moved.push_back(from);
    if (from->IsDir())
        moved.insert(moved.end(), m_Nodes.begin() + first, m_Nodes.begin() + last);
    if (from->IsDir() && first < last)
        m_Nodes.erase(m_Nodes.begin() + first, m_Nodes.begin() + last);
    m_Nodes.erase(m_Nodes.begin() + LowerBoundLocked(fromKey));

    const core::string toPath = RelativePath(destination.path);
    const size_t fromLength = fromKey.size();
    for (Node* node : moved)
    {
        core::string newKey(toKey, kMemFile);
        newKey.append(node->key.c_str() + fromLength, node->key.size() - fromLength);
        core::string newPath(toPath, kMemFile);
        newPath.append(node->path.c_str() + fromLength, node->path.size() - fromLength);
        const size_t index = LowerBoundLocked(newKey);
        if (index < m_Nodes.size() && m_Nodes[index]->key == newKey)
        {
            DestroyNode(m_Nodes[index]);
            m_Nodes.erase(m_Nodes.begin() + index);
        }
        node->key = newKey;
        node->path = newPath;
        m_Nodes.insert(m_Nodes.begin() + LowerBoundLocked(node->key), node);
    }
    source.lastError = kFileErrorNone;
    return true;
}

bool MemoryFileSystem::Enumerate(const char* path, FileEntryInfoArray* results, bool recursive, void** userData, FileEnumerationFlag flags) const
{
    (void)userData;
    Mutex::AutoLock lock(m_Mutex);
    const core::string key = MakeKey(path);
    if (FindLocked(key) == nullptr)
        return false;
    const bool withRoot = CanHandle(path);
    size_t first, last;
    ChildRangeLocked(key, first, last);
    const size_t childStart = key.empty() ? 0 : key.size() + 1;
    for (size_t i = first; i < last; ++i)
    {
        const Node* node = m_Nodes[i];
        if (!recursive && strchr(node->key.c_str() + childStart, '/') != nullptr)
            continue;
        const char* name = LastComponent(node->path.c_str());
        if (node->IsDir() ? (flags & kSkipDirectories) != 0 : (flags & kSkipFiles) != 0)
            continue;
        if ((flags & kSkipBlacklisted) != 0 && IsBlacklistedFileName(name))
            continue;
        if ((flags & kSkipTempFiles) != 0 && !node->IsDir() && IsTemporaryFileName(name))
            continue;

        FileEntryInfo& info = results->emplace_back();
        if (withRoot)
        {
            core::string full(m_Root, kMemFile);
            full += '/';
            full += node->path;
            info.SetPath(full.c_str());
        }
        else
        {
            info.SetPath(node->path.c_str());
        }
        info.m_isDir = node->IsDir();
        info.m_isSymLink = false;
        info.m_isHidden = (node->flags & kFileFlagHidden) != 0;
        info.lastModified = node->lastModified;
    }
    return true;
}
