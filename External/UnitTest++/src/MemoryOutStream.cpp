#include "External/UnitTest++/src/MemoryOutStream.h"

#include <cstdio>
#include <cstring>

namespace UnitTest
{
    namespace
    {
        size_t const kGrowthGranularity = 32;

        // Every number is formatted into a buffer of this size first.
        size_t const kNumberBufferSize = 40;
    }

    MemoryOutStream::MemoryOutStream(size_t initialCapacity)
        // The buffer always holds at least the terminator.
        : m_capacity(initialCapacity > 0 ? initialCapacity : 1)
        , m_length(0)
        , m_buffer(new char[m_capacity])
    {
        m_buffer[0] = '\0';
    }

    MemoryOutStream::~MemoryOutStream()
    {
        delete[] m_buffer;
    }

    void MemoryOutStream::Append(char const* data, size_t length)
    {
        size_t const needed = m_length + length + 1;
        if (needed > m_capacity)
        {
            size_t const newCapacity = (needed + kGrowthGranularity - 1) / kGrowthGranularity * kGrowthGranularity;
            char* const newBuffer = new char[newCapacity];
            std::memcpy(newBuffer, m_buffer, m_length);
            delete[] m_buffer;
            m_buffer = newBuffer;
            m_capacity = newCapacity;
        }
        std::memcpy(m_buffer + m_length, data, length);
        m_length += length;
        m_buffer[m_length] = '\0';
    }

    MemoryOutStream& MemoryOutStream::operator<<(char const* text)
    {
        if (text != nullptr)
            Append(text, std::strlen(text));
        return *this;
    }

    MemoryOutStream& MemoryOutStream::operator<<(char c)
    {
        Append(&c, 1);
        return *this;
    }

#define UNITTEST_FORMAT_NUMBER(format, value)                         \
    do                                                                \
    {                                                                 \
        char text[kNumberBufferSize];                                 \
        std::snprintf(text, sizeof(text), format, value);             \
        Append(text, std::strlen(text));                              \
    } while (0)

    MemoryOutStream& MemoryOutStream::operator<<(int n)
    {
        UNITTEST_FORMAT_NUMBER("%i", n);
        return *this;
    }

    MemoryOutStream& MemoryOutStream::operator<<(unsigned int n)
    {
        UNITTEST_FORMAT_NUMBER("%u", n);
        return *this;
    }

    MemoryOutStream& MemoryOutStream::operator<<(long n)
    {
        UNITTEST_FORMAT_NUMBER("%li", n);
        return *this;
    }

    MemoryOutStream& MemoryOutStream::operator<<(unsigned long n)
    {
        UNITTEST_FORMAT_NUMBER("%lu", n);
        return *this;
    }

    MemoryOutStream& MemoryOutStream::operator<<(long long n)
    {
        UNITTEST_FORMAT_NUMBER("%lld", n);
        return *this;
    }

    MemoryOutStream& MemoryOutStream::operator<<(unsigned long long n)
    {
        UNITTEST_FORMAT_NUMBER("%llu", n);
        return *this;
    }

    // The trailing f tells a float from a double in failure texts.
    MemoryOutStream& MemoryOutStream::operator<<(float f)
    {
        UNITTEST_FORMAT_NUMBER("%ff", static_cast<double>(f));
        return *this;
    }

    MemoryOutStream& MemoryOutStream::operator<<(double d)
    {
        UNITTEST_FORMAT_NUMBER("%f", d);
        return *this;
    }

    MemoryOutStream& MemoryOutStream::operator<<(void const* p)
    {
        UNITTEST_FORMAT_NUMBER("%p", p);
        return *this;
    }

#undef UNITTEST_FORMAT_NUMBER
}
