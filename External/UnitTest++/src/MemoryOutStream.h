#pragma once

#include <cstddef>

namespace UnitTest
{
    // Growable text buffer that failure texts and printed values are built
    // in; zero-terminated after every write.
    class MemoryOutStream
    {
    public:
        explicit MemoryOutStream(size_t initialCapacity);
        ~MemoryOutStream();

        char const* GetText() const { return m_buffer; }
        // Bytes written, the terminator not counted; may include zero bytes.
        size_t GetLength() const { return m_length; }

        // Needs a non-null text.
        MemoryOutStream& operator<<(char const* text);
        MemoryOutStream& operator<<(char c);
        MemoryOutStream& operator<<(int n);
        MemoryOutStream& operator<<(unsigned int n);
        MemoryOutStream& operator<<(long n);
        MemoryOutStream& operator<<(unsigned long n);
        MemoryOutStream& operator<<(long long n);
        MemoryOutStream& operator<<(unsigned long long n);
        MemoryOutStream& operator<<(float f);
        MemoryOutStream& operator<<(double d);
        MemoryOutStream& operator<<(void const* p);

    private:
        void Append(char const* data, size_t length);

        MemoryOutStream(MemoryOutStream const&) = delete;
        MemoryOutStream& operator=(MemoryOutStream const&) = delete;

        size_t m_capacity;
        size_t m_length;
        char* m_buffer;
    };
}
