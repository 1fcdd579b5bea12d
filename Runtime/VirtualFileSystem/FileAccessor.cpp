#include "Runtime/VirtualFileSystem/FileAccessor.h"

#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include <string.h>

namespace
{
    profiling::Marker1<const char*> gFileOpenMarker(profiling::kFileIO, "File.Open", 0, "Filename");
    profiling::Marker1<const char*> gFileCloseMarker(profiling::kFileIO, "File.Close", 0, "Filename");
    profiling::Marker3<const char*, uint64_t, uint64_t> gFileReadMarker(profiling::kFileIO, "File.Read", 0, "Filename", "Offset", "Size");
    profiling::Marker3<const char*, uint64_t, uint64_t> gFileWriteMarker(profiling::kFileIO, "File.Write", 0, "Filename", "Offset", "Size");
    profiling::Marker3<const char*, int64_t, int32_t> gFileSeekMarker(profiling::kFileIO, "File.Seek", 0, "Filename", "Offset", "Origin");

    template<typename T> struct FileSampleValueType;
    template<> struct FileSampleValueType<uint64_t> { static const uint8_t value = profiling::kProfilerMarkerDataTypeUInt64; };
    template<> struct FileSampleValueType<int64_t> { static const uint8_t value = profiling::kProfilerMarkerDataTypeInt64; };
    template<> struct FileSampleValueType<int32_t> { static const uint8_t value = profiling::kProfilerMarkerDataTypeInt32; };

    // One file operation as a sample of its marker; the begin carries the
    // path and, for reads, writes and seeks, two values.
    class FileSampleScope
    {
    public:
        FileSampleScope(const profiling::Marker& marker, const char* path) : m_Marker(marker)
        {
            if (marker.GetCallback() == nullptr)
                return;
            const profiling::ProfilerMarkerData data[1] = { PathData(path) };
            profiler_emit(&marker, profiling::kProfilerMarkerEventBegin, 1, data);
        }

        template<typename A, typename B>
        FileSampleScope(const profiling::Marker& marker, const char* path, A first, B second) : m_Marker(marker)
        {
            if (marker.GetCallback() == nullptr)
                return;
            const profiling::ProfilerMarkerData data[3] = {
                PathData(path),
                { FileSampleValueType<A>::value, sizeof(A), &first },
                { FileSampleValueType<B>::value, sizeof(B), &second },
            };
            profiler_emit(&marker, profiling::kProfilerMarkerEventBegin, 3, data);
        }

        ~FileSampleScope() { profiler_end(&m_Marker); }

        FileSampleScope(const FileSampleScope&) = delete;
        FileSampleScope& operator=(const FileSampleScope&) = delete;

    private:
        static profiling::ProfilerMarkerData PathData(const char* path)
        {
            return profiling::ProfilerMarkerData{ profiling::kProfilerMarkerDataTypeString, uint32_t(strlen(path) + 1), path };
        }

        const profiling::Marker& m_Marker;
    };
}

FileAccessor::FileAccessor()
    : m_IsOpen(false)
{
}

FileAccessor::~FileAccessor()
{
    Close();
}

bool FileAccessor::Open(FileSystemEntry& entry, FilePermission permission, FileAutoBehavior behavior)
{
    Close();
    m_Data = entry.Data();
    if (m_Data.accessorHandler == nullptr)
        return false;
    FileSampleScope sample(gFileOpenMarker, m_Data.path);
    m_IsOpen = m_Data.accessorHandler->Open(m_Data, permission, behavior);
    return m_IsOpen;
}

bool FileAccessor::Open(const char* path, FilePermission permission, FileAutoBehavior behavior)
{
    FileSystemEntry entry(path);
    return Open(entry, permission, behavior);
}

bool FileAccessor::Close()
{
    if (!m_IsOpen)
    {
        // A shared file belongs to the entry that locked it.
        m_Data.openFile = nullptr;
        return true;
    }
    m_IsOpen = false;
    FileSampleScope sample(gFileCloseMarker, m_Data.path);
    return m_Data.accessorHandler->Close(m_Data);
}

void FileAccessor::AttachShared(const FileEntryData& data)
{
    Close();
    m_Data = data;
    m_Data.openFile = data.openFile;
}

bool FileAccessor::Read(size_t size, void* buffer, size_t* read)
{
    if (m_Data.accessorHandler == nullptr)
    {
        if (read != nullptr)
            *read = 0;
        return false;
    }
    FileSampleScope sample(gFileReadMarker, m_Data.path, ProfiledPosition(), uint64_t(size));
    return m_Data.accessorHandler->Read(m_Data, size, buffer, read);
}

bool FileAccessor::Read(uint64_t offset, size_t size, void* buffer, size_t* read)
{
    if (m_Data.accessorHandler == nullptr)
    {
        if (read != nullptr)
            *read = 0;
        return false;
    }
    FileSampleScope sample(gFileReadMarker, m_Data.path, offset, uint64_t(size));
    return m_Data.accessorHandler->Read(m_Data, offset, size, buffer, read);
}

bool FileAccessor::Write(size_t size, const void* data, size_t* written)
{
    if (m_Data.accessorHandler == nullptr)
    {
        if (written != nullptr)
            *written = 0;
        return false;
    }
    FileSampleScope sample(gFileWriteMarker, m_Data.path, ProfiledPosition(), uint64_t(size));
    return m_Data.accessorHandler->Write(m_Data, size, data, written);
}

bool FileAccessor::Write(uint64_t offset, size_t size, const void* data, size_t* written)
{
    if (m_Data.accessorHandler == nullptr)
    {
        if (written != nullptr)
            *written = 0;
        return false;
    }
    FileSampleScope sample(gFileWriteMarker, m_Data.path, offset, uint64_t(size));
    return m_Data.accessorHandler->Write(m_Data, offset, size, data, written);
}

bool FileAccessor::Seek(int64_t offset, FileOrigin origin)
{
    if (m_Data.accessorHandler == nullptr)
        return false;
    FileSampleScope sample(gFileSeekMarker, m_Data.path, offset, int32_t(origin));
    return m_Data.accessorHandler->Seek(m_Data, offset, origin);
}

bool FileAccessor::SetLength(uint64_t length)
{
    return m_Data.accessorHandler != nullptr && m_Data.accessorHandler->SetLength(m_Data, length);
}

uint64_t FileAccessor::Position() const
{
    return m_Data.accessorHandler != nullptr ? m_Data.accessorHandler->Position(m_Data) : 0;
}

uint64_t FileAccessor::Size() const
{
    if (m_Data.accessorHandler == nullptr || m_Data.openFile == nullptr)
        return 0;
    return m_Data.accessorHandler->Size(m_Data);
}

uint64_t FileAccessor::ProfiledPosition() const
{
    // Asked of the file only when someone listens to the file markers.
    if (gFileReadMarker.GetCallback() == nullptr && gFileWriteMarker.GetCallback() == nullptr)
        return 0;
    return Position();
}
