#pragma once
// PlayerConnection: the player's end of the editor connection, one per
// process. Only the shell exists: it takes its configuration when it is
// created and answers for a connection with no transport (nothing listens,
// announces or connects), so it never becomes enabled and has no peers.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Network/GeneralConnection.h"

#include <stdint.h>

enum PlayerConnectionMode
{
    kPlayerConnectionListen = 0,
    kPlayerConnectionConnect = 1,
};

// The boot keys the connection reads when it is created, with their defaults.
struct PlayerConnectionConfig
{
    PlayerConnectionConfig();

    PlayerConnectionMode mode; // "player-connection-mode": "Listen" or "Connect"
    uint32_t guid; // "player-connection-guid"; 0: a random identifier
    bool debug; // "player-connection-debug": allows the managed debugger agent
    int waitTimeout; // "player-connection-wait-timeout"; -1: no wait
    core::string listenAddress; // "player-connection-listen-address"
    core::string ip; // "player-connection-ip"; empty: none
};

class PlayerConnection : public GeneralConnection
{
public:
    // The first call creates the connection from the boot keys and prints
    // "PlayerConnection initialized from <dataFolder> (debug = 0|1)"; later
    // calls only say that it exists. The flag is the start-up's and changes
    // nothing in this shell.
    static void Initialize(const char* dataFolder, bool flag);
    // The same with the configuration given instead of read.
    static void Initialize(const char* dataFolder, bool flag, const PlayerConnectionConfig& config);
    static void Cleanup();
    static bool IsInitialized();
    // The connection; Initialize must have run.
    static PlayerConnection& Get();

    // One pass of message handling; nothing while the connection is not enabled.
    void Poll();

    const PlayerConnectionConfig& GetConfig() const { return m_Config; }
    bool AllowDebugging() const { return m_Config.debug; }

private:
    explicit PlayerConnection(const PlayerConnectionConfig& config);
    ~PlayerConnection() = default;

    PlayerConnectionConfig m_Config;
};

// Forwards log records to the peers while installed. The logging entry has no
// log callbacks yet and there are no peers, so there is nothing to install.
void InstallPlayerConnectionLogging(bool install);
