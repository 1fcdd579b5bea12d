// Chain verification of the TLS interface against an explicit trusted list.
#include "Modules/TLS/TLSX509List.h"

#include "Runtime/Core/Containers/String.h"

#include <mbedtls/x509.h>

#include <string.h>

namespace
{
    ozmartls_x509verify_result_t MapLibraryFlags(uint32_t flags)
    {
        if (flags == 0)
            return OZMARTLS_X509VERIFY_SUCCESS;
        ozmartls_x509verify_result_t result = OZMARTLS_X509VERIFY_SUCCESS;
        const uint32_t known = MBEDTLS_X509_BADCERT_EXPIRED | MBEDTLS_X509_BADCERT_REVOKED | MBEDTLS_X509_BADCERT_CN_MISMATCH |
            MBEDTLS_X509_BADCERT_NOT_TRUSTED | MBEDTLS_X509_BADCERT_MISSING | MBEDTLS_X509_BADCERT_SKIP_VERIFY;
        if (flags & MBEDTLS_X509_BADCERT_EXPIRED)
            result |= OZMARTLS_X509VERIFY_FLAG_EXPIRED;
        if (flags & MBEDTLS_X509_BADCERT_REVOKED)
            result |= OZMARTLS_X509VERIFY_FLAG_REVOKED;
        if (flags & MBEDTLS_X509_BADCERT_CN_MISMATCH)
            result |= OZMARTLS_X509VERIFY_FLAG_CN_MISMATCH;
        if (flags & MBEDTLS_X509_BADCERT_NOT_TRUSTED)
            result |= OZMARTLS_X509VERIFY_FLAG_NOT_TRUSTED;
        if (flags & (MBEDTLS_X509_BADCERT_MISSING | MBEDTLS_X509_BADCERT_SKIP_VERIFY))
            result |= OZMARTLS_X509VERIFY_NOT_DONE;
        if (flags & ~known)
            result |= OZMARTLS_X509VERIFY_FLAG_UNKNOWN_ERROR;
        return result;
    }

    struct CallbackContext
    {
        ozmartls_x509verify_callback callback;
        void* userData;
        ozmartls_errorstate* state;
        ozmartls_x509verify_result_t result;
    };

    // The caller's callback decides each certificate's verdict in place of the
    // library's flags.
    int VerifyCertificate(void* data, mbedtls_x509_crt* certificate, int, uint32_t* flags)
    {
        CallbackContext& context = *static_cast<CallbackContext*>(data);
        const ozmartls_x509_ref ref = { uint64_t(reinterpret_cast<uintptr_t>(certificate)) };
        context.result |= context.callback(context.userData, ref, MapLibraryFlags(*flags), context.state);
        *flags = 0;
        return OzmarTLSNoErrorRaised(context.state) ? 0 : MBEDTLS_ERR_X509_FATAL_ERROR;
    }
}

ozmartls_x509verify_result_t ozmartls_x509verify_explicit_ca(ozmartls_x509list_ref chain, ozmartls_x509list_ref trusted,
    const char* commonName, size_t commonNameLength, ozmartls_x509verify_callback callback, void* userData, ozmartls_errorstate* state)
{
    const ozmartls_x509list* chainList = OzmarTLSListFromRef(chain);
    const ozmartls_x509list* trustedList = OzmarTLSListFromRef(trusted);
    if (chainList == nullptr || trustedList == nullptr || (commonName == nullptr && commonNameLength != 0))
        ozmartls_errorstate_raise_error(state, OZMARTLS_INVALID_ARGUMENT);
    if (!OzmarTLSNoErrorRaised(state))
        return OZMARTLS_X509VERIFY_FATAL_ERROR;
    if (chainList->count == 0)
        return OZMARTLS_X509VERIFY_NOT_DONE;

    // The library takes the name zero-terminated, so a name holding a zero
    // would be checked only up to it ("localhost\0.evil.example" as
    // "localhost"). No certificate name holds one: such a name never matches.
    const bool nameHoldsZero = commonNameLength != 0 && memchr(commonName, 0, commonNameLength) != nullptr;
    const core::string name(commonName != nullptr ? commonName : "", commonNameLength, kMemTempAlloc);
    CallbackContext context = { callback, userData, state, OZMARTLS_X509VERIFY_SUCCESS };
    uint32_t flags = 0;
    // The library does not change the lists; its interface is not const.
    mbedtls_x509_crt* chainCertificates = const_cast<mbedtls_x509_crt*>(&chainList->chain);
    mbedtls_x509_crt* trustedCertificates = trustedList->count != 0 ? const_cast<mbedtls_x509_crt*>(&trustedList->chain) : nullptr;
    const int error = mbedtls_x509_crt_verify(chainCertificates, trustedCertificates, nullptr, commonNameLength != 0 && !nameHoldsZero ? name.c_str() : nullptr,
        &flags, callback != nullptr ? &VerifyCertificate : nullptr, callback != nullptr ? &context : nullptr);

    ozmartls_x509verify_result_t result = OZMARTLS_X509VERIFY_SUCCESS;
    if (error != 0 && error != MBEDTLS_ERR_X509_CERT_VERIFY_FAILED)
        OzmarTLSRaiseErrorWithDetail(state, OZMARTLS_INTERNAL_ERROR, uint64_t(int64_t(error)));
    else
        result = callback != nullptr ? context.result : MapLibraryFlags(flags);
    if (nameHoldsZero && result != OZMARTLS_X509VERIFY_FATAL_ERROR)
        result |= OZMARTLS_X509VERIFY_FLAG_CN_MISMATCH;
    if (result == OZMARTLS_X509VERIFY_FATAL_ERROR)
        ozmartls_errorstate_raise_error(state, OZMARTLS_USER_UNKNOWN_ERROR);
    if (!OzmarTLSNoErrorRaised(state))
        return OZMARTLS_X509VERIFY_FATAL_ERROR;
    return result;
}
