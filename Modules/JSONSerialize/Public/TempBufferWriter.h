#pragma once
// The output stream of the JSON printers: characters appended to an engine
// array of short-lived memory. Flushing does nothing.

#include "Runtime/Utilities/dynamic_array.h"

class TempBufferWriter
{
public:
    typedef char Ch;

    explicit TempBufferWriter(dynamic_array<char>& buffer) : m_Buffer(buffer) {}

    void Put(char c) { m_Buffer.push_back(c); }
    void Flush() {}
    dynamic_array<char>& GetBuffer() { return m_Buffer; }

private:
    dynamic_array<char>& m_Buffer;
};
