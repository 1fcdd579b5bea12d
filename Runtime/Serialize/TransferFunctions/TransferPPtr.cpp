// The streamed forms of an object reference: 12 bytes, the 32-bit file
// identifier directly followed by the 64-bit path identifier.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

void TransferPPtr(int& instanceID, StreamedBinaryWrite& transfer)
{
    LocalSerializedObjectIdentifier identifier;
    if (transfer.NeedsInstanceIDRemapping())
    {
        // An object that belongs to no file is written as (0, 0).
        InstanceIDToLocalSerializedObjectIdentifier(instanceID, identifier);
    }
    else
    {
        identifier.localSerializedFileIndex = instanceID;
        identifier.localIdentifierInFile = 0;
    }
    CachedWriter& writer = transfer.GetCachedWriter();
    writer.Write(identifier.localSerializedFileIndex);
    writer.Write(identifier.localIdentifierInFile);
}

void TransferPPtr(int& instanceID, StreamedBinaryRead& transfer)
{
    LocalSerializedObjectIdentifier identifier;
    CachedReader& reader = transfer.GetCachedReader();
    reader.Read(identifier.localSerializedFileIndex);
    reader.Read(identifier.localIdentifierInFile);
    if (transfer.NeedsInstanceIDRemapping())
        LocalSerializedObjectIdentifierToInstanceID(identifier, instanceID);
    else
        instanceID = identifier.localSerializedFileIndex;
}
