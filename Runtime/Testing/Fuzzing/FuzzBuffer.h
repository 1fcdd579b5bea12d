#pragma once
// An output buffer for a fuzz target, taken from the C heap at exactly its
// size: the engine's own allocators add a header and up to 15 bytes of
// alignment slack, in which the address sanitizer would miss a small overrun.

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

class FuzzBuffer
{
public:
    explicit FuzzBuffer(size_t size) : m_Data(static_cast<uint8_t*>(malloc(size))), m_Size(size) {}
    ~FuzzBuffer() { free(m_Data); }

    FuzzBuffer(const FuzzBuffer&) = delete;
    FuzzBuffer& operator=(const FuzzBuffer&) = delete;

    uint8_t* data() { return m_Data; }
    template<typename T>
    T* As() { return reinterpret_cast<T*>(m_Data); }
    size_t size() const { return m_Size; }

private:
    uint8_t* m_Data;
    size_t m_Size;
};
