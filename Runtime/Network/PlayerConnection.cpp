#include "Runtime/Network/PlayerConnection.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Bootstrap/BootConfigParameterData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Utilities/Word.h"

#include <new>

namespace
{
    // Created and destroyed on the main thread during start-up and shutdown.
    PlayerConnection* gPlayerConnection = nullptr;

    PlayerConnectionConfig ReadConfigFromBootKeys()
    {
        PlayerConnectionConfig config;
        // Any mode but "Connect" listens.
        const char* const mode = BootConfig::ParameterData<const char*>("player-connection-mode", nullptr);
        if (mode != nullptr && StrIEquals(mode, "Connect"))
            config.mode = kPlayerConnectionConnect;
        config.guid = BootConfig::ParameterData<unsigned int>("player-connection-guid", config.guid);
        config.debug = BootConfig::ParameterData<bool>("player-connection-debug", config.debug);
        config.waitTimeout = BootConfig::ParameterData<int>("player-connection-wait-timeout", config.waitTimeout);
        // A key without a value keeps the default.
        if (const char* const address = BootConfig::ParameterData<const char*>("player-connection-listen-address", nullptr))
            config.listenAddress = address;
        if (const char* const ip = BootConfig::ParameterData<const char*>("player-connection-ip", nullptr))
            config.ip = ip;
        return config;
    }
}

PlayerConnectionConfig::PlayerConnectionConfig()
    : mode(kPlayerConnectionListen)
    , guid(0)
    , debug(false)
    , waitTimeout(-1)
    , listenAddress("0.0.0.0", kMemNetwork)
    , ip(kMemNetwork)
{
}

PlayerConnection::PlayerConnection(const PlayerConnectionConfig& config)
    : GeneralConnection(config.guid)
    , m_Config(config)
{
}

void PlayerConnection::Initialize(const char* dataFolder, bool flag)
{
    Initialize(dataFolder, flag, gPlayerConnection != nullptr ? PlayerConnectionConfig() : ReadConfigFromBootKeys());
}

void PlayerConnection::Initialize(const char* dataFolder, bool flag, const PlayerConnectionConfig& config)
{
    (void)flag;
    if (gPlayerConnection != nullptr)
    {
        printf_console("PlayerConnection already initialized\n");
        return;
    }
    gPlayerConnection = new (kMemNetwork, alignof(PlayerConnection), __FILE__, __LINE__) PlayerConnection(config);
    printf_console("PlayerConnection initialized from %s (debug = %i)\n", dataFolder != nullptr ? dataFolder : "", config.debug ? 1 : 0);
}

void PlayerConnection::Cleanup()
{
    if (gPlayerConnection == nullptr)
        return;
    gPlayerConnection->~PlayerConnection();
    free_alloc_internal(gPlayerConnection, kMemNetwork);
    gPlayerConnection = nullptr;
}

bool PlayerConnection::IsInitialized()
{
    return gPlayerConnection != nullptr;
}

PlayerConnection& PlayerConnection::Get()
{
    if (gPlayerConnection == nullptr)
        DebugStringToFile("PlayerConnection::Get was called before PlayerConnection::Initialize.", __FILE__, __LINE__, -1, kAssert | kFatal);
    return *gPlayerConnection;
}

void PlayerConnection::Poll()
{
    // Only an enabled connection has messages to handle, and without a
    // transport it never becomes enabled.
}

void InstallPlayerConnectionLogging(bool install)
{
    (void)install;
}
