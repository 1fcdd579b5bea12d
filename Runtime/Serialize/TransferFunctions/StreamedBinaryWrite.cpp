#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

void StreamedBinaryWrite::TransferTypeless(unsigned* byteSize, const char*, TransferMetaFlags)
{
    m_Cache.Write(static_cast<uint32_t>(*byteSize));
}

void StreamedBinaryWrite::TransferTypelessData(unsigned byteSize, void* source, int)
{
    if (byteSize != 0)
        m_Cache.Write(source, byteSize);
    Align();
}

void StreamedBinaryWrite::TransferResourceImage(ActiveResourceImage, const char*, StreamingInfo& info, void*, uint32_t, uint32_t, const Ozmar::Type*)
{
    info.Transfer(*this);
    Align();
}
