#include "Runtime/Input/TimeManager.h"

#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

namespace
{
    template<typename TransferFunction>
    void TransferTimeHolder(TimeManager::TimeHolder& holder, TransferFunction& transfer)
    {
        transfer.Transfer(holder.m_CurFrameTime, "m_CurFrameTime");
        transfer.Transfer(holder.m_LastFrameTime, "m_LastFrameTime");
        transfer.Transfer(holder.m_UnscaledTime, "m_UnscaledTime");
        transfer.Transfer(holder.m_DeltaTime, "m_DeltaTime");
        transfer.Transfer(holder.m_UnscaledDeltaTime, "m_UnscaledDeltaTime");
        transfer.Transfer(holder.m_SmoothDeltaTime, "m_SmoothDeltaTime");
        transfer.Transfer(holder.m_SmoothingWeight, "m_SmoothingWeight");
        transfer.Transfer(holder.m_InvDeltaTime, "m_InvDeltaTime");
    }
}

template<typename TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep");
    transfer.Transfer(m_MaximumDeltaTime, "Maximum Allowed Timestep");
    TRANSFER(m_TimeScale);
    transfer.Transfer(m_MaximumParticleDeltaTime, "Maximum Particle Timestep");
}

// Field after field, no alignment: the record is only ever exchanged between
// nodes running this same program.
template<typename TransferFunction>
void TimeManager::TransferState(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_SkipNextUpdate);
    TRANSFER(m_FirstFrame);
    TRANSFER(m_FirstFixedStep);
    TRANSFER(m_FrameCount);
    TRANSFER(m_RenderedFrameCount);
    TRANSFER(m_AlwaysZero);
    TRANSFER(m_CaptureDeltaTime);
    TRANSFER(m_ZeroTime);
    TRANSFER(m_ClockOrigin);
    TRANSFER(m_LevelLoadOffset);
    TRANSFER(m_IsPaused);
    TRANSFER(m_IsInFixedTimeStep);
    TRANSFER(m_TimeScale);
    TRANSFER(m_MaximumDeltaTime);
    TRANSFER(m_MaximumParticleDeltaTime);
    TRANSFER(m_FrameStartTime);
    TransferTimeHolder(m_DynamicTime, transfer);
    TransferTimeHolder(m_FixedTime, transfer);
    TransferTimeHolder(m_ActiveTime, transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

void TimeManager::VirtualTransferState(StreamedBinaryWrite& transfer)
{
    TransferState(transfer);
}

void TimeManager::VirtualTransferState(StreamedBinaryRead& transfer)
{
    TransferState(transfer);
}
