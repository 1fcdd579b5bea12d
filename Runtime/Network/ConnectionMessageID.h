#pragma once
// The identifiers of the messages the player sends its connected peers.

#include "Runtime/Utilities/OzmarGUID.h"

namespace ConnectionMessageID
{
    // The player is quitting; no payload.
    const OzmarGUID kApplicationQuitMessage(0x38a5a8f2u, 0x4c1e6d07u, 0x9b3f20c4u, 0x71d6e5abu);
}
