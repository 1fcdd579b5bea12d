// Stored type trees from outside data. The first byte picks the form: bits
// 0-1 the format version (9, 11, 17 or 20), bit 2 the byte order; the rest is
// the tree's bytes, copied to a block of exactly their size.

#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeIO.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    if (size == 0)
        return 0;
    static const SerializedFileFormatVersion kVersions[] = { 9, 11, 17, 20 };
    const SerializedFileFormatVersion version = kVersions[data[0] & 3];
    const bool swap = (data[0] & 4) != 0;

    const size_t length = size - 1;
    uint8_t* bytes = static_cast<uint8_t*>(malloc(length == 0 ? 1 : length));
    if (length != 0)
        memcpy(bytes, data + 1, length);

    TypeTree tree(kMemTypeTree, false);
    const uint8_t* cursor = bytes;
    const bool read = TypeTreeIO::ReadTypeTree(tree, cursor, bytes + length, version, swap);
    if (cursor < bytes || cursor > bytes + length)
        abort();
    if (read)
    {
        // A tree that was accepted must walk and write without trouble. A
        // stored count of 0 (4 bytes) reads nothing and keeps the tree as it was.
        const bool storedNodes = cursor - bytes > 4;
        if (storedNodes && !TypeTreeIO::IsWellFormed(*tree.GetData()))
            abort();
        core::string text;
        tree.Root().DebugPrint(text, 0, kDebugPrintAll);
        dynamic_array<uint8_t> out(kMemTempAlloc);
        TypeTreeIO::WriteTypeTree(tree, out, swap);
    }
    free(bytes);
    return 0;
}
