#include "Runtime/Application/AdsIdHandler.h"
#include "Runtime/Application/ApplicationInfo.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <string>

namespace
{
    // Freshly created settings are reset ones; the child keeps them.
    void ReportWithResetSettings(void*)
    {
        printf("before [%s]\n", GetApplicationInfo().GetVersion().c_str());
        PlayerSettings* const settings = CreateObjectFromCode<PlayerSettings>();
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, settings);
        printf("version [%s]\n", GetApplicationInfo().GetVersion().c_str());
        fflush(stdout);
    }

    struct RecordingListener : IAdsIdListener
    {
        void OnAdsIdRequestDone(const core::string& advertisingId, bool trackingEnabled, const core::string& errorMessage) override
        {
            ++calls;
            lastId = advertisingId.c_str();
            lastTracking = trackingEnabled;
            lastError = errorMessage.c_str();
            // Asking again from the answer must not block on the handler.
            if (askAgainFrom != nullptr && calls == 1)
                askAgainFrom->RequestAdsIdAsync(this);
        }

        int calls = 0;
        std::string lastId;
        bool lastTracking = false;
        std::string lastError;
        AdsIdHandler* askAgainFrom = nullptr;
    };
}

UNIT_TEST_SUITE(ApplicationInfo)
{
    TEST(GetVersion_IsTheBundleVersionOfResetPlayerSettings)
    {
        const ChildProcessResult result = RunInChildProcess(&ReportWithResetSettings, nullptr);
        CHECK(result.exited && result.exitCode == 0);
        CHECK(result.output.find("version [1.0]\n") != std::string::npos);
    }

    TEST(OtherAnswers_AreEmptyOrZero)
    {
        ApplicationInfo& info = GetApplicationInfo();
        CHECK_EQUAL("", info.GetApplicationIdentifier());
        CHECK_EQUAL("", info.GetApplicationBuildNumber());
        CHECK_EQUAL("", info.GetInstallerName());
        CHECK_EQUAL(0, info.GetInstallMode());
        CHECK_EQUAL(0, info.GetSandboxType());
    }
}

UNIT_TEST_SUITE(AdsIdHandler)
{
    TEST(NativeRequest_OnThisPlatform_AnswersFalse_AndTheListenerStaysPending)
    {
        AdsIdHandler handler;
        RecordingListener listener;
        CHECK(!handler.RequestAdsIdAsync(&listener));
        CHECK_EQUAL(0, listener.calls);
        CHECK_EQUAL(AdsIdHandler::kRequestStateFetching, handler.GetRequestState());
        CHECK_EQUAL(1u, handler.GetPendingListenersCount());
        CHECK(handler.IsCachedAdsIdExpired());
    }

    TEST(CachedIdentifier_IsValidFor120Seconds)
    {
        struct Case
        {
            double age;
            bool expired;
        };
        const Case cases[] = { { 119.0, false }, { 121.0, true } };
        for (const Case& c : cases)
        {
            AdsIdHandler handler;
            handler.SetAdsId(core::string("id"), true, core::string(), GetTimeSinceStartup() - c.age);
            CHECK_EQUAL(c.expired, handler.IsCachedAdsIdExpired());
            // Dropped once expired: a second look finds nothing either.
            CHECK_EQUAL(c.expired, handler.IsCachedAdsIdExpired());
            CHECK_EQUAL(!c.expired, handler.FetchCachedAdsId());
        }
    }

    TEST(ValidCachedIdentifier_AnswersEveryPendingListenerOnce_AndAListenerMayAskAgainFromItsAnswer)
    {
        AdsIdHandler handler;
        RecordingListener early, late;
        handler.RequestAdsIdAsync(&early);
        handler.SetAdsId(core::string("abc"), true, core::string("none"), GetTimeSinceStartup());
        late.askAgainFrom = &handler;
        CHECK(handler.RequestAdsIdAsync(&late));
        CHECK_EQUAL(1, early.calls);
        CHECK_EQUAL("abc", early.lastId);
        CHECK(early.lastTracking);
        CHECK_EQUAL("none", early.lastError);
        // Its own second request was answered from the cache as well.
        CHECK_EQUAL(2, late.calls);
        CHECK_EQUAL(0u, handler.GetPendingListenersCount());
    }
}
