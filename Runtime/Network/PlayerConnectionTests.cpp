#include "Runtime/Network/PlayerConnection.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Network/ProfilerConnection.h"
#include "Runtime/Testing/Testing.h"

#include <string>

struct OzmarGUID;

INTEGRATION_TEST_SUITE(PlayerConnection)
{
    // Each test creates the process's connection and removes it again.
    struct ConnectionFixture
    {
        ConnectionFixture() { CHECK(!PlayerConnection::IsInitialized()); }
        ~ConnectionFixture() { PlayerConnection::Cleanup(); }
    };

    TEST_FIXTURE(ConnectionFixture, Initialize_PrintsTheInitializedLineOnlyOnce)
    {
        // The running test's reporter would otherwise keep the console text to itself.
        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        PlayerConnection::Initialize("/data/folder", false);
        PlayerConnection::Initialize("/other/folder", false);
        const std::string text = console.GetText();

        CHECK(PlayerConnection::IsInitialized());
        CHECK_EQUAL("PlayerConnection initialized from /data/folder (debug = 0)\nPlayerConnection already initialized\n", text);
    }

    TEST_FIXTURE(ConnectionFixture, Initialize_WithoutBootKeys_UsesTheDefaults)
    {
        ScopedConsoleCapture console;
        PlayerConnection::Initialize("", false);
        const PlayerConnectionConfig& config = PlayerConnection::Get().GetConfig();
        CHECK_EQUAL(int(kPlayerConnectionListen), int(config.mode));
        CHECK_EQUAL(0, config.guid);
        CHECK(!config.debug);
        CHECK(!PlayerConnection::Get().AllowDebugging());
        CHECK_EQUAL(-1, config.waitTimeout);
        CHECK_EQUAL("0.0.0.0", config.listenAddress.c_str());
        CHECK(config.ip.empty());
        CHECK_NOT_EQUAL(0, PlayerConnection::Get().GetLocalGuid());
    }

    TEST_FIXTURE(ConnectionFixture, Initialize_WithGivenValues_KeepsThem)
    {
        PlayerConnectionConfig config;
        config.guid = 1234567;
        config.debug = true;
        EnableFullLogOutputForCurrentTest();
        ScopedConsoleCapture console;
        PlayerConnection::Initialize("data", false, config);

        CHECK_EQUAL("PlayerConnection initialized from data (debug = 1)\n", console.GetText());
        CHECK_EQUAL(1234567, PlayerConnection::Get().GetLocalGuid());
        CHECK(PlayerConnection::Get().AllowDebugging());
    }

    TEST_FIXTURE(ConnectionFixture, WithoutPeers_SendingToAllSucceeds_AndToOneFails)
    {
        ScopedConsoleCapture console;
        PlayerConnection::Initialize("data", false);
        PlayerConnection& connection = PlayerConnection::Get();
        // Sixteen bytes standing for a message id; without peers it is never read.
        alignas(16) const unsigned char messageIdBytes[16] = {};
        const OzmarGUID& messageId = *reinterpret_cast<const OzmarGUID*>(messageIdBytes);
        const char payload[] = "payload";

        CHECK(!connection.IsEnabled());
        CHECK_EQUAL(0, connection.GetConnectionCount());
        connection.Poll();
        CHECK(connection.SendMessage(GeneralConnection::kAllPlayers, messageId, payload, sizeof(payload), GeneralConnection::kSendBlocking));
        CHECK(!connection.SendMessage(42, messageId, payload, sizeof(payload), GeneralConnection::kSendNonBlocking));
        connection.WaitForFinish();
        connection.DisconnectAll();
        CHECK_EQUAL(0, connection.GetConnectionCount());
    }

    TEST(ProfilerConnection_ExistsBetweenInitializeAndCleanup)
    {
        CHECK_NULL(ProfilerConnection::Get());
        ProfilerConnection::Initialize();
        ProfilerConnection* connection = ProfilerConnection::Get();
        CHECK_NOT_NULL(connection);
        ProfilerConnection::Initialize();
        CHECK_EQUAL(connection, ProfilerConnection::Get());
        ProfilerConnection::Cleanup();
        CHECK_NULL(ProfilerConnection::Get());
    }
}
