#include "Runtime/Core/Containers/StringBuilder.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Logging/LogAssert.h"

#include <string.h>

namespace core
{
    StringBuilder::StringBuilder(const MemLabelId& label, size_t blockSize)
        : m_Total(0)
        , m_BlockSize(blockSize)
        , m_Blocks(label)
    {
        AssertMsg(blockSize != 0, "A string builder needs a block size of at least 1.");
        if (m_BlockSize == 0)
            m_BlockSize = 1;
    }

    StringBuilder::StringBuilder(const char* text)
        : StringBuilder()
    {
        append(text);
    }

    StringBuilder::StringBuilder(const core::string& text)
        : StringBuilder()
    {
        append(text.data(), text.size());
    }

    StringBuilder::~StringBuilder()
    {
        FreeBlocks();
    }

    void StringBuilder::FreeBlocks()
    {
        for (const Block& block : m_Blocks)
        {
            if (block.capacity != 0)
                free_alloc_internal(block.data, GetLabel());
        }
    }

    bool StringBuilder::LastBlockHasRoom() const
    {
        if (m_Blocks.empty())
            return false;
        const Block& last = m_Blocks.back();
        return last.capacity != 0 && last.capacity != last.used;
    }

    char* StringBuilder::UpdateWritePtr(char*& end, bool need_more)
    {
        if (!m_Blocks.empty() && end != nullptr)
        {
            Block& last = m_Blocks.back();
            last.used = size_t(end - last.data);
        }

        if (!need_more || LastBlockHasRoom())
        {
            if (m_Blocks.empty())
            {
                end = nullptr;
                return nullptr;
            }
            Block& last = m_Blocks.back();
            end = last.data + last.capacity;
            return last.data + last.used;
        }

        if (!m_Blocks.empty())
            m_Total += m_Blocks.back().used;
        char* const data = static_cast<char*>(malloc_internal(m_BlockSize, 16, GetLabel(), kAllocateOptionNone, __FILE__, __LINE__));
        m_Blocks.push_back(Block{ data, 0, m_BlockSize });
        end = data + m_BlockSize;
        return data;
    }

    StringBuilder& StringBuilder::append(const char* text)
    {
        if (text == nullptr || *text == 0)
            return *this;

        char* end = nullptr;
        char* write = UpdateWritePtr(end, true);
        while (*text != 0)
        {
            if (write == end)
            {
                end = write;
                write = UpdateWritePtr(end, true);
            }
            *write++ = *text++;
        }
        Block& last = m_Blocks.back();
        last.used = size_t(write - last.data);
        return *this;
    }

    StringBuilder& StringBuilder::append(const char* text, size_t length)
    {
        if (length == 0)
            return *this;

        char* end = nullptr;
        char* write = UpdateWritePtr(end, true);
        while (true)
        {
            const size_t room = size_t(end - write);
            const size_t run = room < length ? room : length;
            memcpy(write, text, run);
            write += run;
            text += run;
            length -= run;
            if (write != end)
                break;
            // A full block opens the next one only while text remains.
            end = write;
            write = UpdateWritePtr(end, length != 0);
            if (length == 0)
                return *this;
        }
        Block& last = m_Blocks.back();
        last.used = size_t(write - last.data);
        return *this;
    }

    StringBuilder& StringBuilder::append(signed char value) { return AppendString(IntToString(value)); }
    StringBuilder& StringBuilder::append(short value) { return AppendString(IntToString(value)); }
    StringBuilder& StringBuilder::append(int value) { return AppendString(IntToString(value)); }
    StringBuilder& StringBuilder::append(long value) { return AppendString(Int64ToString(value)); }
    StringBuilder& StringBuilder::append(unsigned char value) { return AppendString(UnsignedIntToString(value)); }
    StringBuilder& StringBuilder::append(unsigned short value) { return AppendString(UnsignedIntToString(value)); }
    StringBuilder& StringBuilder::append(unsigned int value) { return AppendString(UnsignedIntToString(value)); }
    StringBuilder& StringBuilder::append(unsigned long value) { return AppendString(UnsignedInt64ToString(value)); }
    StringBuilder& StringBuilder::append(float value) { return AppendString(DoubleToString(double(value))); }
    StringBuilder& StringBuilder::append(double value) { return AppendString(DoubleToString(value)); }

    size_t StringBuilder::size() const
    {
        return m_Blocks.empty() ? m_Total : m_Total + m_Blocks.back().used;
    }

    size_t StringBuilder::capacity() const
    {
        size_t total = 0;
        for (const Block& block : m_Blocks)
            total += block.capacity != 0 ? block.capacity : block.used;
        return total;
    }

    core::string StringBuilder::ToString() const
    {
        core::string result(GetLabel());
        result.reserve(size());
        for (const Block& block : m_Blocks)
            result.append(block.data, block.used);
        return result;
    }

    void StringBuilder::clear()
    {
        FreeBlocks();
        m_Blocks.resize_uninitialized(0);
        m_Total = 0;
    }
}
