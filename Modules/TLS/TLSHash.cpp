// Hashing of the TLS interface over mbed TLS. MD5 only so far.
#include "Modules/TLS/TLSInterface.h"

#include <mbedtls/md5.h>

size_t ozmartls_hash_compute(ozmartls_hashtype_t type, const uint8_t* data, size_t length, uint8_t* out, size_t outLength,
    ozmartls_errorstate* state)
{
    if (!OzmarTLSNoErrorRaised(state))
        return 0;
    if (out == nullptr || (data == nullptr && length != 0))
    {
        ozmartls_errorstate_raise_error(state, OZMARTLS_INVALID_ARGUMENT);
        return 0;
    }
    if (type == OZMARTLS_HASHTYPE_SHA1 || type == OZMARTLS_HASHTYPE_SHA256)
    {
        ozmartls_errorstate_raise_error(state, OZMARTLS_NOT_SUPPORTED);
        return 0;
    }
    if (type != OZMARTLS_HASHTYPE_MD5)
    {
        ozmartls_errorstate_raise_error(state, OZMARTLS_INVALID_ARGUMENT);
        return 0;
    }
    const size_t digestSize = 16;
    if (outLength < digestSize)
    {
        ozmartls_errorstate_raise_error(state, OZMARTLS_BUFFER_OVERFLOW);
        return 0;
    }
    static const uint8_t kEmpty = 0;
    const int result = mbedtls_md5_ret(length != 0 ? data : &kEmpty, length, out);
    if (result != 0)
    {
        OzmarTLSRaiseErrorWithDetail(state, OZMARTLS_INTERNAL_ERROR, uint64_t(int64_t(result)));
        return 0;
    }
    return digestSize;
}
