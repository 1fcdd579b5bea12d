#include "Modules/TLS/TLSInterface.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <string.h>

namespace TLSHashTestsDetail
{
    struct Md5Case
    {
        const char* text;
        const char* digest;
    };

    // The test vectors of the MD5 definition (RFC 1321, appendix A.5).
    void Md5Cases(Testing::TestCaseEmitter<Md5Case>& emitter)
    {
        emitter.WithName("Empty").WithValues(Md5Case{ "", "d41d8cd98f00b204e9800998ecf8427e" });
        emitter.WithName("a").WithValues(Md5Case{ "a", "0cc175b9c0f1b6a831c399e269772661" });
        emitter.WithName("abc").WithValues(Md5Case{ "abc", "900150983cd24fb0d6963f7d28e17f72" });
        emitter.WithName("Digits").WithValues(Md5Case{
            "12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a" });
    }

    struct FailureCase
    {
        ozmartls_hashtype_t type;
        bool nullOut;
        size_t outLength;
        bool errorAlreadyRaised;
        uint32_t expectedCode;
    };

    void FailureCases(Testing::TestCaseEmitter<FailureCase>& emitter)
    {
        emitter.WithName("NullOut").WithValues(FailureCase{ OZMARTLS_HASHTYPE_MD5, true, 16, false, OZMARTLS_INVALID_ARGUMENT });
        emitter.WithName("OutTooSmall").WithValues(FailureCase{ OZMARTLS_HASHTYPE_MD5, false, 8, false, OZMARTLS_BUFFER_OVERFLOW });
        emitter.WithName("UnknownType").WithValues(FailureCase{ 3, false, 32, false, OZMARTLS_INVALID_ARGUMENT });
        emitter.WithName("Sha1NotBuiltYet").WithValues(FailureCase{ OZMARTLS_HASHTYPE_SHA1, false, 32, false, OZMARTLS_NOT_SUPPORTED });
        // The earlier error stays and nothing is computed.
        emitter.WithName("ErrorAlreadyRaised").WithValues(FailureCase{ OZMARTLS_HASHTYPE_MD5, false, 16, true, OZMARTLS_INTERNAL_ERROR });
    }
}

using namespace TLSHashTestsDetail;

UNIT_TEST_SUITE(TLSHashMD5)
{
    PARAMETRIC_TEST(HashCompute_WritesTheDigest, Md5Cases, Md5Case testCase)
    {
        ozmartls_errorstate err = ozmartls_errorstate_create();
        uint8_t digest[16] = {};
        CHECK_EQUAL(16u, ozmartls_hash_compute(OZMARTLS_HASHTYPE_MD5, reinterpret_cast<const uint8_t*>(testCase.text),
                             strlen(testCase.text), digest, sizeof(digest), &err));
        char hex[33];
        for (int i = 0; i < 16; ++i)
            snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        CHECK_EQUAL(testCase.digest, static_cast<const char*>(hex));
        CHECK_EQUAL(0u, err.code);
    }

    PARAMETRIC_TEST(HashCompute_FailsWithTheCode, FailureCases, FailureCase testCase)
    {
        ozmartls_errorstate err = ozmartls_errorstate_create();
        if (testCase.errorAlreadyRaised)
            ozmartls_errorstate_raise_error(&err, OZMARTLS_INTERNAL_ERROR);
        uint8_t digest[32];
        memset(digest, 0xAB, sizeof(digest));
        const uint8_t data[3] = { 'a', 'b', 'c' };
        CHECK_EQUAL(0u, ozmartls_hash_compute(testCase.type, data, sizeof(data), testCase.nullOut ? nullptr : digest, testCase.outLength, &err));
        CHECK_EQUAL(testCase.expectedCode, err.code);
        CHECK_EQUAL(0xAB, digest[0]);
    }

    TEST(ErrorState_FirstRaisedCodeSticks)
    {
        ozmartls_errorstate err = ozmartls_errorstate_create();
        CHECK_EQUAL(kOzmarTLSErrorStateMagic, err.magic);
        CHECK_EQUAL(0u, err.code);
        CHECK_EQUAL(0u, err.reserved);
        ozmartls_errorstate_raise_error(&err, OZMARTLS_INVALID_FORMAT);
        ozmartls_errorstate_raise_error(&err, OZMARTLS_INTERNAL_ERROR);
        CHECK_EQUAL(uint32_t(OZMARTLS_INVALID_FORMAT), err.code);
        ozmartls_errorstate_raise_error(nullptr, OZMARTLS_INVALID_ARGUMENT);
    }

    TEST(HashCompute_WithANullState_DoesNothing)
    {
        uint8_t digest[16] = {};
        CHECK_EQUAL(0u, ozmartls_hash_compute(OZMARTLS_HASHTYPE_MD5, reinterpret_cast<const uint8_t*>("abc"), 3, digest, 16, nullptr));
        CHECK_EQUAL(0, digest[0]);
    }
}
