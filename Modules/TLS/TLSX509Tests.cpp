#include "Modules/TLS/TLSInterface.h"

#include "Modules/TLS/TLSX509TestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>

namespace TLSX509TestsDetail
{
    const char kBrokenBlock[] = "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";

    ozmartls_x509verify_result_t ReturnUserValue(void* userData, ozmartls_x509_ref, ozmartls_x509verify_result_t, ozmartls_errorstate*)
    {
        return *static_cast<const ozmartls_x509verify_result_t*>(userData);
    }

    struct Seen
    {
        int calls;
        ozmartls_x509verify_result_t results;
    };

    ozmartls_x509verify_result_t RecordAndPass(void* userData, ozmartls_x509_ref certificate, ozmartls_x509verify_result_t result,
        ozmartls_errorstate*)
    {
        Seen& seen = *static_cast<Seen*>(userData);
        if (certificate.handle != OZMARTLS_INVALID_HANDLE)
            ++seen.calls;
        seen.results |= result;
        return OZMARTLS_X509VERIFY_SUCCESS;
    }
}

using namespace TLSX509TestsDetail;

UNIT_TEST_SUITE(TLSX509)
{
    TEST(AppendPem_AppendsEveryCertificateAndSkipsABrokenOne)
    {
        const std::string text = ReadTestCertificate("other-root-ca.pem") + "text between blocks\n" + kBrokenBlock +
            ReadTestCertificate("root-ca.pem");
        ozmartls_errorstate state = ozmartls_errorstate_create();
        ozmartls_x509list* list = ozmartls_x509list_create(&state);
        CHECK(list != nullptr);
        // The length bounds the text: no terminating zero is read.
        std::string unterminated = text;
        unterminated.push_back('-');
        CHECK_EQUAL(2u, ozmartls_x509list_append_pem(list, unterminated.data(), text.size(), &state));
        CHECK_EQUAL(uint32_t(OZMARTLS_INVALID_FORMAT), state.code);
        ozmartls_x509list_free(list);
    }

    TEST(AppendPem_CleanText_RaisesNothing)
    {
        const std::string text = ReadTestCertificate("root-ca.pem") + ReadTestCertificate("localhost.pem");
        ozmartls_errorstate state = ozmartls_errorstate_create();
        ozmartls_x509list* list = ozmartls_x509list_parse_pem(text.data(), text.size(), &state);
        CHECK(list != nullptr);
        CHECK_EQUAL(0u, state.code);
        ozmartls_x509list_free(list);
        // Without a certificate block nothing is appended and nothing raised.
        ozmartls_x509list* empty = ozmartls_x509list_parse_pem("plain", 5, &state);
        CHECK(empty != nullptr);
        CHECK_EQUAL(0u, state.code);
        ozmartls_x509list_free(empty);
    }

    TEST(AppendPem_BadArgumentsAndARaisedState_AppendNothing)
    {
        ozmartls_errorstate state = ozmartls_errorstate_create();
        CHECK_EQUAL(0u, ozmartls_x509list_append_pem(nullptr, "x", 1, &state));
        CHECK_EQUAL(uint32_t(OZMARTLS_INVALID_ARGUMENT), state.code);
        CHECK(ozmartls_x509list_create(&state) == nullptr);
        CHECK_EQUAL(OZMARTLS_INVALID_HANDLE, ozmartls_x509list_get_ref(nullptr, &state).handle);
        // An unterminated block is a format error.
        ozmartls_errorstate other = ozmartls_errorstate_create();
        const std::string cut = ReadTestCertificate("root-ca.pem").substr(0, 200);
        CHECK(ozmartls_x509list_parse_pem(cut.data(), cut.size(), &other) == nullptr);
        CHECK_EQUAL(uint32_t(OZMARTLS_INVALID_FORMAT), other.code);
    }

    TEST(ExplicitCA_VerdictsOfTheLibrary)
    {
        struct Case
        {
            const char* trusted;
            std::string commonName;
            ozmartls_x509verify_result_t expected;
        };
        const Case cases[] = {
            { "root-ca.pem", "localhost", OZMARTLS_X509VERIFY_SUCCESS },
            // Checked in full: a zero inside the name does not end it.
            { "root-ca.pem", std::string("localhost\0.evil.example", 23), OZMARTLS_X509VERIFY_FLAG_CN_MISMATCH },
            { "other-root-ca.pem", std::string("localhost\0.evil.example", 23), OZMARTLS_X509VERIFY_FLAG_NOT_TRUSTED | OZMARTLS_X509VERIFY_FLAG_CN_MISMATCH },
            { "root-ca.pem", "", OZMARTLS_X509VERIFY_SUCCESS },
            { "root-ca.pem", "example.org", OZMARTLS_X509VERIFY_FLAG_CN_MISMATCH },
            { "other-root-ca.pem", "localhost", OZMARTLS_X509VERIFY_FLAG_NOT_TRUSTED },
            { "other-root-ca.pem", "example.org", OZMARTLS_X509VERIFY_FLAG_NOT_TRUSTED | OZMARTLS_X509VERIFY_FLAG_CN_MISMATCH },
        };
        const ScopedX509List chain(ReadTestCertificate("localhost.pem"));
        for (const Case& entry : cases)
        {
            const ScopedX509List trusted(ReadTestCertificate(entry.trusted));
            ozmartls_errorstate state = ozmartls_errorstate_create();
            CHECK_EQUAL(entry.expected,
                ozmartls_x509verify_explicit_ca(chain.Ref(), trusted.Ref(), entry.commonName.data(), entry.commonName.size(), nullptr, nullptr, &state));
            CHECK_EQUAL(0u, state.code);
        }
    }

    TEST(ExplicitCA_InvalidReferencesAndEmptyLists)
    {
        const ScopedX509List chain(ReadTestCertificate("localhost.pem"));
        const ScopedX509List empty("");
        const ozmartls_x509list_ref invalid = { OZMARTLS_INVALID_HANDLE };

        ozmartls_errorstate state = ozmartls_errorstate_create();
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_FATAL_ERROR), ozmartls_x509verify_explicit_ca(chain.Ref(), invalid, "", 0, nullptr, nullptr, &state));
        CHECK_EQUAL(uint32_t(OZMARTLS_INVALID_ARGUMENT), state.code);

        state = ozmartls_errorstate_create();
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_FLAG_NOT_TRUSTED),
            ozmartls_x509verify_explicit_ca(chain.Ref(), empty.Ref(), "", 0, nullptr, nullptr, &state));
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_NOT_DONE), ozmartls_x509verify_explicit_ca(empty.Ref(), chain.Ref(), "", 0, nullptr, nullptr, &state));
        CHECK_EQUAL(0u, state.code);
    }

    TEST(ExplicitCA_TheCallbackDecides)
    {
        const ScopedX509List chain(ReadTestCertificate("localhost.pem"));
        const ScopedX509List trusted(ReadTestCertificate("root-ca.pem"));
        const ScopedX509List other(ReadTestCertificate("other-root-ca.pem"));

        ozmartls_x509verify_result_t value = OZMARTLS_X509VERIFY_FLAG_USER_ERROR1;
        ozmartls_errorstate state = ozmartls_errorstate_create();
        CHECK_EQUAL(value, ozmartls_x509verify_explicit_ca(chain.Ref(), trusted.Ref(), "localhost", 9, &ReturnUserValue, &value, &state));
        CHECK_EQUAL(0u, state.code);

        // The callback sees the library's findings and may accept them.
        Seen seen = { 0, 0 };
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_SUCCESS),
            ozmartls_x509verify_explicit_ca(chain.Ref(), other.Ref(), "localhost", 9, &RecordAndPass, &seen, &state));
        CHECK(seen.calls >= 1);
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_FLAG_NOT_TRUSTED), seen.results);

        value = OZMARTLS_X509VERIFY_FATAL_ERROR;
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_FATAL_ERROR),
            ozmartls_x509verify_explicit_ca(chain.Ref(), trusted.Ref(), "localhost", 9, &ReturnUserValue, &value, &state));
        CHECK_EQUAL(uint32_t(OZMARTLS_USER_UNKNOWN_ERROR), state.code);
    }
}
