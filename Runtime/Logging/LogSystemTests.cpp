#include "Runtime/Logging/LogAssert.h"

#include "Runtime/Testing/Testing.h"

#include <string>

struct StackTraceLogTypeFixture
{
    StackTraceLogTypeFixture()
    {
        for (int type = 0; type < kLogTypeCount; ++type)
            m_Kept[type] = GetStackTraceLogType(LogType(type));
        SetStackTraceLogType(kStackTraceLogNone);
    }

    ~StackTraceLogTypeFixture()
    {
        SetStackTraceLogTypeOverride(StackTraceLogType(-1));
        for (int type = 0; type < kLogTypeCount; ++type)
            SetStackTraceLogType(LogType(type), m_Kept[type]);
    }

    StackTraceLogType m_Kept[kLogTypeCount];
};

INTEGRATION_TEST_SUITE(LogSystem)
{
    TEST_FIXTURE(StackTraceLogTypeFixture, SetStackTraceLogTypeOverride_SetsAndLockStackTraceLogType)
    {
        SetStackTraceLogTypeOverride(kStackTraceLogScriptOnly);
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Error)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Assert)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Warning)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Log)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Exception)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Debug)));

        SetStackTraceLogType(kStackTraceLogNone);
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Error)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Assert)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Warning)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Log)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Exception)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Debug)));

        SetStackTraceLogTypeOverride(LogType_Assert, kStackTraceLogFull);
        CHECK_EQUAL(int(kStackTraceLogFull), int(GetStackTraceLogType(LogType_Assert)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Error)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Warning)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Log)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Exception)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Debug)));
    }

    TEST_FIXTURE(StackTraceLogTypeFixture, ResetStackTraceLogTypeOverride_AllowsSetStackTraceLogType)
    {
        SetStackTraceLogTypeOverride(kStackTraceLogScriptOnly);
        SetStackTraceLogTypeOverride(LogType_Error, StackTraceLogType(-1));
        SetStackTraceLogType(LogType_Error, kStackTraceLogNone);
        CHECK_EQUAL(int(kStackTraceLogNone), int(GetStackTraceLogType(LogType_Error)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Assert)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Warning)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Log)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Exception)));
        CHECK_EQUAL(int(kStackTraceLogScriptOnly), int(GetStackTraceLogType(LogType_Debug)));

        SetStackTraceLogTypeOverride(StackTraceLogType(-1));
        SetStackTraceLogType(kStackTraceLogNone);
        CHECK_EQUAL(int(kStackTraceLogNone), int(GetStackTraceLogType(LogType_Error)));
        CHECK_EQUAL(int(kStackTraceLogNone), int(GetStackTraceLogType(LogType_Assert)));
        CHECK_EQUAL(int(kStackTraceLogNone), int(GetStackTraceLogType(LogType_Warning)));
        CHECK_EQUAL(int(kStackTraceLogNone), int(GetStackTraceLogType(LogType_Log)));
        CHECK_EQUAL(int(kStackTraceLogNone), int(GetStackTraceLogType(LogType_Exception)));
        CHECK_EQUAL(int(kStackTraceLogNone), int(GetStackTraceLogType(LogType_Debug)));
    }

    TEST(LogTypeToString_ReturnsFixedStrings)
    {
        CHECK_EQUAL(std::string("Assert"), LogTypeToString(LogType_Assert));
        CHECK_EQUAL(std::string("Debug"), LogTypeToString(LogType_Debug));
        CHECK_EQUAL(std::string("Exception"), LogTypeToString(LogType_Exception));
        CHECK_EQUAL(std::string("Error"), LogTypeToString(LogType_Error));
        CHECK_EQUAL(std::string("Log"), LogTypeToString(LogType_Log));
        CHECK_EQUAL(std::string("Warning"), LogTypeToString(LogType_Warning));
    }
}
