#pragma once
// GeneralConnection: what the player's editor connection offers its users
// (its identity, sending to peers, waiting for the send queue, disconnecting)
// without a transport: the player announces itself to nobody and has no
// peers, so every peer operation is the answer for an empty peer list.

#include <stdint.h>

struct OzmarGUID;

class GeneralConnection
{
public:
    // Player id that addresses every connected peer.
    static const uint32_t kAllPlayers = 0;

    enum SendMode
    {
        kSendNonBlocking = 0,
        kSendBlocking = 1,
    };

    // The 32-bit identifier of this end of the connection.
    uint32_t GetLocalGuid() const { return m_LocalGuid; }

    // Sends a message to one peer or to all (kAllPlayers). Reaching every
    // peer of an empty list succeeds; an unknown peer fails.
    bool SendMessage(uint32_t playerId, const OzmarGUID& messageId, const void* data, uint32_t size, SendMode mode);
    // Returns once the send queue is empty: at once, with no peers.
    void WaitForFinish();
    void DisconnectAll();

    bool IsEnabled() const { return false; }
    uint32_t GetConnectionCount() const { return 0; }

    GeneralConnection(const GeneralConnection&) = delete;
    GeneralConnection& operator=(const GeneralConnection&) = delete;

protected:
    // 0 picks a random non-zero identifier.
    explicit GeneralConnection(uint32_t localGuid);
    ~GeneralConnection() = default;

private:
    uint32_t m_LocalGuid;
};
