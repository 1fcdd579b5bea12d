// Certificate lists of the TLS interface: an mbed TLS certificate chain.
#include "Modules/TLS/TLSX509List.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

const uint64_t OZMARTLS_INVALID_HANDLE = 1;

namespace
{
    const char kBeginLine[] = "-----BEGIN CERTIFICATE-----";
    const char kEndLine[] = "-----END CERTIFICATE-----";

    // The first occurrence of the pattern within [begin, end), or null.
    const char* FindWithin(const char* begin, const char* end, const char* pattern)
    {
        const size_t patternLength = strlen(pattern);
        if (size_t(end - begin) < patternLength)
            return nullptr;
        const void* found = memmem(begin, size_t(end - begin), pattern, patternLength);
        return static_cast<const char*>(found);
    }
}

ozmartls_x509list::ozmartls_x509list() : count(0)
{
    mbedtls_x509_crt_init(&chain);
}

ozmartls_x509list::~ozmartls_x509list()
{
    mbedtls_x509_crt_free(&chain);
}

ozmartls_x509list* ozmartls_x509list_create(ozmartls_errorstate* state)
{
    if (!OzmarTLSNoErrorRaised(state))
        return nullptr;
    return OZMAR_NEW(ozmartls_x509list, kMemSecure)();
}

size_t ozmartls_x509list_append_pem(ozmartls_x509list* list, const char* text, size_t length, ozmartls_errorstate* state)
{
    if (list == nullptr || text == nullptr)
        ozmartls_errorstate_raise_error(state, OZMARTLS_INVALID_ARGUMENT);
    if (!OzmarTLSNoErrorRaised(state))
        return 0;

    size_t appended = 0;
    const char* const end = text + length;
    const char* cursor = text;
    dynamic_array<unsigned char> block(kMemTempAlloc);
    while (const char* begin = FindWithin(cursor, end, kBeginLine))
    {
        const char* blockEnd = FindWithin(begin + sizeof(kBeginLine) - 1, end, kEndLine);
        if (blockEnd == nullptr)
        {
            OzmarTLSRaiseErrorWithDetail(state, OZMARTLS_INVALID_FORMAT, 0);
            break;
        }
        blockEnd += sizeof(kEndLine) - 1;
        // The library reads PEM only from zero-terminated text.
        const size_t blockLength = size_t(blockEnd - begin);
        block.resize_uninitialized(blockLength + 1);
        memcpy(block.data(), begin, blockLength);
        block[blockLength] = 0;
        const int result = mbedtls_x509_crt_parse(&list->chain, block.data(), block.size());
        if (result == 0)
        {
            ++list->count;
            ++appended;
        }
        else
        {
            OzmarTLSRaiseErrorWithDetail(state, OZMARTLS_INVALID_FORMAT, uint64_t(int64_t(result)));
        }
        cursor = blockEnd;
    }
    return appended;
}

ozmartls_x509list* ozmartls_x509list_parse_pem(const char* text, size_t length, ozmartls_errorstate* state)
{
    ozmartls_x509list* list = ozmartls_x509list_create(state);
    if (list == nullptr)
        return nullptr;
    ozmartls_x509list_append_pem(list, text, length, state);
    if (!OzmarTLSNoErrorRaised(state))
        ozmartls_x509list_free(list);
    return OzmarTLSNoErrorRaised(state) ? list : nullptr;
}

ozmartls_x509list_ref ozmartls_x509list_get_ref(const ozmartls_x509list* list, ozmartls_errorstate* state)
{
    if (list == nullptr)
        ozmartls_errorstate_raise_error(state, OZMARTLS_INVALID_ARGUMENT);
    if (!OzmarTLSNoErrorRaised(state))
        return ozmartls_x509list_ref{ OZMARTLS_INVALID_HANDLE };
    return ozmartls_x509list_ref{ uint64_t(reinterpret_cast<uintptr_t>(list)) };
}

void ozmartls_x509list_free(ozmartls_x509list* list)
{
    if (list != nullptr)
        OZMAR_DELETE(list, kMemSecure);
}

const ozmartls_x509list* OzmarTLSListFromRef(ozmartls_x509list_ref ref)
{
    if (ref.handle == OZMARTLS_INVALID_HANDLE || ref.handle == 0)
        return nullptr;
    return reinterpret_cast<const ozmartls_x509list*>(uintptr_t(ref.handle));
}
