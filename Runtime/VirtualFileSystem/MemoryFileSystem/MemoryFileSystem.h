#pragma once
// MemoryFileSystem: a file-system handler that keeps files and folders in
// memory under a root prefix ("mem:", "test:"). Paths become node keys: the
// root and the slashes after it are skipped, outer slashes trimmed and ASCII
// letters lower-cased, so lookups ignore case; a node keeps the path as it
// was created for listings. Folders need no parents. Nothing here touches the
// disk, whatever the path says.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class MemoryFileData;
struct MemoryFile;

class MemoryFileSystem : public FileSystemHandler
{
public:
    // One trailing "/" of the root is dropped: "mem:/" serves "mem:".
    explicit MemoryFileSystem(const char* root);
    ~MemoryFileSystem() override;

    const core::string& GetRoot() const { return m_Root; }
    // References to the data of the file at the path; 0 when there is none.
    int GetFileRefCount(const char* path);

    // Paths that begin with the root.
    bool CanHandle(const char* path) const override;
    bool IsAbsoluteFilePath(const char* path) const override;
    core::string ToAbsolute(const char* path) const override;
    const char* Name() const override;
    bool Parent(const FileEntryData& entry, core::string& parentPath) const override;
    const char* Filename(const FileEntryData& entry) const override;

    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Close(FileEntryData& entry) override;
    using FileSystemHandler::Read;
    using FileSystemHandler::Write;
    bool Read(FileEntryData& entry, size_t size, void* buffer, size_t* read) override;
    bool Write(FileEntryData& entry, size_t size, const void* data, size_t* written) override;
    bool Seek(FileEntryData& entry, int64_t offset, FileOrigin origin) override;
    uint64_t Position(const FileEntryData& entry) const override;
    bool SetLength(FileEntryData& entry, uint64_t length) override;
    uint64_t Size(const FileEntryData& entry) const override;

    bool Exists(const FileEntryData& entry) const override;
    bool IsDir(const FileEntryData& entry) const override;
    bool IsHidden(const FileEntryData& entry) const override;
    bool IsLocked(const FileEntryData& entry) override;
    DateTime LastModified(const FileEntryData& entry) const override;
    bool SetFlags(FileEntryData& entry, uint32_t mask, uint32_t flags) override;

    bool CreateAsFile(FileEntryData& entry) override;
    bool CreateAsDir(FileEntryData& entry) override;
    bool Delete(FileEntryData& entry, bool recursive) override;
    bool Copy(FileEntryData& source, FileEntryData& destination) override;
    bool AtomicMove(FileEntryData& source, FileEntryData& destination) override;

    bool Enumerate(const char* path, FileEntryInfoArray* results, bool recursive, void** userData, FileEnumerationFlag flags) const override;

private:
    struct Node
    {
        core::string key;
        core::string path;     // as created, without root and outer slashes
        MemoryFileData* data;  // one reference; null for a folder
        uint32_t flags;
        int readers;           // open files reading only
        int writers;           // open files with a writing permission
        bool copyOnWrite;      // data shared by Copy: the next writer takes a private copy
        DateTime lastModified;

        bool IsDir() const { return data == nullptr; }
        bool IsOpenForWriting() const { return writers > 0; }
    };

    // The path as created, without root and outer slashes; its lower-cased
    // form is the key.
    core::string RelativePath(const char* path) const;
    core::string MakeKey(const char* path) const;

    // With m_Mutex held. Nodes are sorted by key.
    size_t LowerBoundLocked(const core::string& key) const;
    Node* FindLocked(const core::string& key) const;
    Node* CreateNodeLocked(const char* path, MemoryFileData* data);
    void DestroyNode(Node* node);
    // A file with empty data or a folder, unless the key is taken.
    bool CreateEntry(FileEntryData& entry, bool asFile);
    // [first, last) of the nodes strictly below the folder key.
    void ChildRangeLocked(const core::string& key, size_t& first, size_t& last) const;
    bool HasOpenWriterLocked(size_t first, size_t last) const;

    core::string m_Root;
    dynamic_array<Node*> m_Nodes; // kMemFile; m_Nodes[0] is the root, key ""
    mutable Mutex m_Mutex;
};
