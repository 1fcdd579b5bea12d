#pragma once
// Where a piece of an object's data lies in a companion file: a byte range of
// the file named by path.

#include "Runtime/Core/Containers/String.h"

#include <stdint.h>

struct StreamingInfo
{
    StreamingInfo() : offset(0), size(0), path(kMemString) {}

    bool IsValid() const { return !path.empty(); }

    // Fields in stored order: "offset" and "size" ("unsigned int"), "path"
    // ("string", aligned to 4 after it).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(offset, "offset");
        transfer.Transfer(size, "size");
        transfer.Transfer(path, "path");
    }

    uint32_t offset;
    uint32_t size;
    core::string path;
};
