#include "Runtime/Input/TimeManager.h"

void TimeManager::VirtualRedirectTransfer(StreamedBinaryWrite&) {}
void TimeManager::VirtualRedirectTransfer(StreamedBinaryRead&) {}
void TimeManager::VirtualRedirectTransfer(RemapPPtrTransfer&) {}
void TimeManager::VirtualRedirectTransfer(GenerateTypeTreeTransfer&) {}
void TimeManager::VirtualRedirectTransfer(SafeBinaryRead&) {}
void TimeManager::VirtualTransferState(StreamedBinaryWrite&) {}
void TimeManager::VirtualTransferState(StreamedBinaryRead&) {}
