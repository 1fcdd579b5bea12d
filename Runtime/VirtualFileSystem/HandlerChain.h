#pragma once
// HandlerChain: one handler in front of several, asked from the last added
// to the first. It owns none of them. Entries bound to the chain keep the
// chain as both of their handlers, so open-file calls on the chain itself
// do nothing.

#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class HandlerChain : public FileSystemHandler
{
public:
    HandlerChain();
    ~HandlerChain() override;

    HandlerChain& First(FileSystemHandler* handler);
    HandlerChain& Then(FileSystemHandler* handler);

    using FileAccessorHandler::Read;
    using FileAccessorHandler::Write;

    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Close(FileEntryData& entry) override;
    bool Read(FileEntryData& entry, size_t size, void* buffer, size_t* read) override;
    bool Write(FileEntryData& entry, size_t size, const void* data, size_t* written) override;
    uint64_t Size(const FileEntryData& entry) const override;

    bool Exists(const FileEntryData& entry) const override;
    bool IsDir(const FileEntryData& entry) const override;
    bool Parent(const FileEntryData& entry, core::string& parentPath) const override;
    bool CreateAsFile(FileEntryData& entry) override;
    bool CreateAsDir(FileEntryData& entry) override;
    bool Delete(FileEntryData& entry, bool recursive) override;
    bool Lock(FileEntryData& entry, FileLockMode mode) override;
    bool Copy(FileEntryData& source, FileEntryData& destination) override;
    bool AtomicMove(FileEntryData& source, FileEntryData& destination) override;
    bool Enumerate(const char* path, FileEntryInfoArray* results, bool recursive, void** userData, FileEnumerationFlag flags) const override;

private:
    // The record as the given handler would see it.
    static FileEntryData Bind(const FileEntryData& entry, FileSystemHandler* handler);
    FileSystemHandler* FirstThatHas(const FileEntryData& entry) const;

    dynamic_array<FileSystemHandler*> m_Handlers;
};
