// The type-tree-driven reader's routines for constant strings and for pairs
// of an integer and a constant string.
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

void SafeBinaryRead::TransferConstantString(ConstantString& data)
{
    core::string text(kMemString);
    int size = 0;
    if (BeginStoredArray(size))
    {
        // Characters whose element is not stored stay 0.
        text.resize(static_cast<size_t>(size), '\0');
        if (size != 0 && text.size() == static_cast<size_t>(size))
        {
            char* const characters = text.begin();
            const int probe = BeginTransfer("data", "char", nullptr, false);
            if (probe == kFastPathMatchesType)
            {
                // Fixed-size "char" elements: read straight from the stored bytes.
                const int64_t first = m_CurrentStackInfo->bytePosition;
                const int64_t elementSize = m_CurrentStackInfo->type.GetNode()->m_ByteSize;
                if (elementSize == 1)
                {
                    m_Cache.SetPosition(static_cast<size_t>(first));
                    m_Cache.Read(characters, static_cast<size_t>(size));
                }
                else
                {
                    for (int i = 0; i < size; ++i)
                    {
                        m_Cache.SetPosition(static_cast<size_t>(first + int64_t(i) * elementSize));
                        m_Cache.Read(characters[i]);
                    }
                }
                m_CurrentArrayPosition->arrayPosition = size;
                EndTransfer();
            }
            else
            {
                if (probe != kNotFound)
                    EndTransfer();
                m_CurrentArrayPosition->arrayPosition = 0;
                for (int i = 0; i < size; ++i)
                {
                    ConversionFunction* converter = nullptr;
                    const int result = BeginTransfer("data", "char", &converter, false);
                    if (result == kNotFound)
                        continue;
                    if (result > 0)
                        TransferBasicData(characters[i]);
                    else if (converter != nullptr)
                        converter(&characters[i], *this);
                    EndTransfer();
                }
            }
        }
        EndArrayTransfer();
    }
    data.assign(text.c_str(), kMemString);
}

void SafeBinaryRead::TransferIntConstantStringPair(std::pair<int, ConstantString>& data)
{
    ConversionFunction* converter = nullptr;
    const int first = BeginTransfer("first", "int", &converter, false);
    if (first != kNotFound)
    {
        if (first > 0)
            TransferBasicData(data.first);
        else if (converter != nullptr)
            converter(&data.first, *this);
        EndTransfer();
    }

    const int second = BeginTransfer("second", "string", &converter, true);
    if (second == kNotFound)
        return;
    if (second > 0)
        TransferConstantString(data.second);
    else if (converter != nullptr)
        converter(&data.second, *this);
    EndTransfer();
}
