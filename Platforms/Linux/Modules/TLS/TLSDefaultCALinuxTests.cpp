#include "Platforms/Linux/Modules/TLS/TLSDefaultCALinux.h"

#include "Modules/TLS/TLSInterface.h"
#include "Modules/TLS/TLSX509TestSupport.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <string>

namespace TLSDefaultCALinuxTestsDetail
{
    const char kBrokenBlock[] = "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";

    // A bundle file of its own and an empty store, for the test's lifetime.
    class ScopedBundle
    {
    public:
        ScopedBundle() : m_Path(m_Folder.Join("ca-certificates.crt"))
        {
            OzmarTLSForgetDefaultCAStore();
            TLSDefaultCALinux::SetBundlePathForTests(m_Path.c_str());
        }
        ~ScopedBundle()
        {
            TLSDefaultCALinux::SetBundlePathForTests(nullptr);
            OzmarTLSForgetDefaultCAStore();
        }

        // The fixture authorities, with a broken entry between them.
        void WriteFixtureBundle() const
        {
            WriteTextFile(m_Path, ReadTestCertificate("other-root-ca.pem") + kBrokenBlock + ReadTestCertificate("root-ca.pem"));
        }

    private:
        ScopedTemporaryFolder m_Folder;
        std::string m_Path;
    };

    ozmartls_x509verify_result_t VerifyLocalhost(ozmartls_errorstate& state)
    {
        const ScopedX509List chain(ReadTestCertificate("localhost.pem"));
        return ozmartls_x509verify_default_ca(chain.Ref(), "localhost", 9, nullptr, nullptr, &state);
    }

    struct RaceSide
    {
        std::atomic<int>* ready;
        ozmartls_x509verify_result_t result;
        uint32_t code;
    };

    void* VerifyAfterTheOtherIsReady(void* userData)
    {
        RaceSide& side = *static_cast<RaceSide*>(userData);
        side.ready->fetch_add(1);
        while (side.ready->load() < 2)
            Thread::YieldProcessor();
        ozmartls_errorstate state = ozmartls_errorstate_create();
        side.result = VerifyLocalhost(state);
        side.code = state.code;
        return nullptr;
    }
}

using namespace TLSDefaultCALinuxTestsDetail;

UNIT_TEST_SUITE(LinuxDefaultCAStore)
{
    TEST(DefaultCA_FixtureChainVerifies_AndTheBundleIsReadOnce)
    {
        ScopedBundle bundle;
        bundle.WriteFixtureBundle();
        const int loadsBefore = TLSDefaultCALinux::GetLoadCountForTests();
        for (int round = 0; round < 2; ++round)
        {
            ozmartls_errorstate state = ozmartls_errorstate_create();
            CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_SUCCESS), VerifyLocalhost(state));
            CHECK_EQUAL(0u, state.code);
        }
        CHECK_EQUAL(loadsBefore + 1, TLSDefaultCALinux::GetLoadCountForTests());
    }

    TEST(DefaultCA_MissingBundle_RaisesTheInternalErrorEachTime_UntilItAppears)
    {
        ScopedBundle bundle;
        for (int round = 0; round < 2; ++round)
        {
            ozmartls_errorstate state = ozmartls_errorstate_create();
            CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_FATAL_ERROR), VerifyLocalhost(state));
            CHECK_EQUAL(uint32_t(OZMARTLS_INTERNAL_ERROR), state.code);
        }
        bundle.WriteFixtureBundle();
        ozmartls_errorstate state = ozmartls_errorstate_create();
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_SUCCESS), VerifyLocalhost(state));
        CHECK_EQUAL(0u, state.code);
    }

    TEST(DefaultCA_ARaisedState_LoadsNothing)
    {
        ScopedBundle bundle;
        bundle.WriteFixtureBundle();
        const int loadsBefore = TLSDefaultCALinux::GetLoadCountForTests();
        ozmartls_errorstate state = ozmartls_errorstate_create();
        ozmartls_errorstate_raise_error(&state, OZMARTLS_INVALID_STATE);
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_FATAL_ERROR), VerifyLocalhost(state));
        CHECK_EQUAL(uint32_t(OZMARTLS_INVALID_STATE), state.code);
        CHECK_EQUAL(loadsBefore, TLSDefaultCALinux::GetLoadCountForTests());
    }

    TEST(DefaultCA_TwoThreadsVerifyingAtOnce_LoadTheBundleOnce)
    {
        ScopedBundle bundle;
        bundle.WriteFixtureBundle();
        const int loadsBefore = TLSDefaultCALinux::GetLoadCountForTests();
        std::atomic<int> ready(0);
        RaceSide sides[2] = { { &ready, 0, 0 }, { &ready, 0, 0 } };
        Thread threads[2];
        for (int index = 0; index < 2; ++index)
            CHECK(threads[index].Run(&VerifyAfterTheOtherIsReady, &sides[index]));
        for (Thread& thread : threads)
            thread.WaitForExit();
        for (const RaceSide& side : sides)
        {
            CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_SUCCESS), side.result);
            CHECK_EQUAL(0u, side.code);
        }
        CHECK_EQUAL(loadsBefore + 1, TLSDefaultCALinux::GetLoadCountForTests());
    }

    TEST(DefaultCA_TheSystemBundle_DoesNotTrustTheFixtureRoot)
    {
        OzmarTLSForgetDefaultCAStore();
        TLSDefaultCALinux::SetBundlePathForTests(nullptr);
        const int loadsBefore = TLSDefaultCALinux::GetLoadCountForTests();
        ozmartls_errorstate state = ozmartls_errorstate_create();
        CHECK_EQUAL(uint32_t(OZMARTLS_X509VERIFY_FLAG_NOT_TRUSTED), VerifyLocalhost(state));
        CHECK_EQUAL(0u, state.code);
        CHECK_EQUAL(loadsBefore + 1, TLSDefaultCALinux::GetLoadCountForTests());
        OzmarTLSForgetDefaultCAStore();
    }
}
