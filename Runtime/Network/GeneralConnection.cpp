#include "Runtime/Network/GeneralConnection.h"

#include "External/plinth/PAL_Timer.h"
#include "Runtime/Utilities/SystemEntropy.h"

#include <string.h>
#include <unistd.h>

namespace
{
    uint32_t RandomNonZeroGuid()
    {
        uint32_t guid = 0;
        unsigned char bytes[sizeof(guid)];
        if (GetSystemEntropy(bytes, sizeof(bytes)))
            memcpy(&guid, bytes, sizeof(guid));
        if (guid == 0)
        {
            // No entropy: the clock and the process id still tell two players
            // on one machine apart.
            const uint64_t ticks = PAL_Timer_GetHighPrecisionTimerTicks();
            guid = uint32_t(ticks) ^ uint32_t(ticks >> 32) ^ (uint32_t(getpid()) * 2654435761u);
        }
        return guid != 0 ? guid : 1;
    }
}

GeneralConnection::GeneralConnection(uint32_t localGuid)
    : m_LocalGuid(localGuid != 0 ? localGuid : RandomNonZeroGuid())
{
}

bool GeneralConnection::SendMessage(uint32_t playerId, const OzmarGUID& messageId, const void* data, uint32_t size, SendMode mode)
{
    (void)messageId;
    (void)data;
    (void)size;
    (void)mode;
    // No peer is connected: all of them are reached, any single one is unknown.
    return playerId == kAllPlayers;
}

void GeneralConnection::WaitForFinish()
{
}

void GeneralConnection::DisconnectAll()
{
}
