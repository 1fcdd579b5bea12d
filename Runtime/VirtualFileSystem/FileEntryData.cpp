#include "Runtime/VirtualFileSystem/FileEntryData.h"

#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include <string.h>

FileEntryData::FileEntryData()
    : entryHandler(nullptr)
    , accessorHandler(nullptr)
    , openFile(nullptr)
    , lastError(kFileErrorNone)
{
    path[0] = 0;
}

FileEntryData::FileEntryData(const char* text)
    : FileEntryData()
{
    SetPath(text);
}

FileEntryData::FileEntryData(const FileEntryData& other)
    : entryHandler(other.entryHandler)
    , accessorHandler(other.accessorHandler)
    , openFile(nullptr)
    , lastError(kFileErrorNone)
{
    memcpy(path, other.path, sizeof(path));
    if (entryHandler != nullptr)
        entryHandler->InitializeFileEntry(*this);
}

FileEntryData& FileEntryData::operator=(const FileEntryData& other)
{
    if (this == &other)
        return *this;
    if (entryHandler != nullptr)
        entryHandler->DestroyFileEntry(*this);
    memcpy(path, other.path, sizeof(path));
    entryHandler = other.entryHandler;
    accessorHandler = other.accessorHandler;
    openFile = nullptr;
    lastError = kFileErrorNone;
    if (entryHandler != nullptr)
        entryHandler->InitializeFileEntry(*this);
    return *this;
}

FileEntryData::~FileEntryData()
{
    if (entryHandler != nullptr)
        entryHandler->DestroyFileEntry(*this);
}

void FileEntryData::SetPath(const char* text)
{
    SetPath(text, text != nullptr ? strlen(text) : 0);
}

void FileEntryData::SetPath(const char* text, size_t length)
{
    if (length > sizeof(path) - 1)
        length = sizeof(path) - 1;
    for (size_t i = 0; i < length; ++i)
        path[i] = text[i] == '\\' ? '/' : text[i];
    path[length] = 0;
}
