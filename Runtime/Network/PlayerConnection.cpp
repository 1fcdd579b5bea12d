#include "Runtime/Network/PlayerConnection.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"

#include <new>

namespace
{
    // Created and destroyed on the main thread during start-up and shutdown.
    PlayerConnection* gPlayerConnection = nullptr;

    // The boot configuration is not built yet, so every key reads as absent
    // and keeps its default.
    PlayerConnectionConfig ReadConfigFromBootKeys()
    {
        return PlayerConnectionConfig();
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
