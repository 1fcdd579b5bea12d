// An object reference under the type-tree-driven reader: "m_FileID" and
// "m_PathID" read by name, so a missing path identifier gives a null
// reference in a file pass.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

namespace
{
    const TransferMetaFlags kPPtrFieldMetaFlags = static_cast<TransferMetaFlags>(0x800001);
}

void TransferPPtr(int& instanceID, SafeBinaryRead& transfer)
{
    if (!transfer.NeedsInstanceIDRemapping())
    {
        // In memory the file identifier is the instance identifier itself.
        transfer.Transfer(instanceID, "m_FileID", kPPtrFieldMetaFlags);
        int64_t ignored = 0;
        transfer.Transfer(ignored, "m_PathID", kPPtrFieldMetaFlags);
        return;
    }
    LocalSerializedObjectIdentifier identifier;
    identifier.localSerializedFileIndex = 0;
    identifier.localIdentifierInFile = 0;
    transfer.Transfer(identifier.localSerializedFileIndex, "m_FileID", kPPtrFieldMetaFlags);
    transfer.Transfer(identifier.localIdentifierInFile, "m_PathID", kPPtrFieldMetaFlags);
    LocalSerializedObjectIdentifierToInstanceID(identifier, instanceID);
}
