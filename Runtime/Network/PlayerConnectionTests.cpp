#include "Runtime/Network/PlayerConnection.h"

#include "Runtime/Bootstrap/BootConfigTestSupport.h"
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

    TEST_FIXTURE(ConnectionFixture, Initialize_ReadsTheBootKeys)
    {
        struct Case
        {
            const char* bootConfig;
            PlayerConnectionMode mode;
            uint32_t guid;
            bool debug;
            int waitTimeout;
            const char* listenAddress;
            const char* ip;
        };
        const Case cases[] = {
            { "player-connection-mode = connect\nplayer-connection-guid = 1234\nplayer-connection-debug\n"
              "player-connection-wait-timeout = 5000\nplayer-connection-listen-address = 127.0.0.1\nplayer-connection-ip = 10.0.0.2",
                kPlayerConnectionConnect, 1234, true, 5000, "127.0.0.1", "10.0.0.2" },
            { "player-connection-mode = Other\nplayer-connection-guid = x\nplayer-connection-debug = off\n"
              "player-connection-wait-timeout\nplayer-connection-listen-address\nplayer-connection-ip",
                kPlayerConnectionListen, 0, false, -1, "0.0.0.0", "" },
        };
        for (const Case& c : cases)
        {
            ScopedGlobalBootConfig bootConfig(c.bootConfig);
            ScopedConsoleCapture console;
            PlayerConnection::Initialize("", false);
            const PlayerConnectionConfig& config = PlayerConnection::Get().GetConfig();
            CHECK_EQUAL(int(c.mode), int(config.mode));
            CHECK_EQUAL(c.guid, config.guid);
            CHECK_EQUAL(c.debug, config.debug);
            CHECK_EQUAL(c.waitTimeout, config.waitTimeout);
            CHECK_EQUAL(c.listenAddress, config.listenAddress.c_str());
            CHECK_EQUAL(c.ip, config.ip.c_str());
            PlayerConnection::Cleanup();
        }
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
