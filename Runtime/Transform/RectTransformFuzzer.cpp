// The rect transform read from outside data: its own fields after the
// transform's local values, as a clone or a stored file gives them. The
// first byte picks the reader (bit 0 clear: the streamed reader; set: the
// type-tree reader against the tree the code generates) and whether the
// rect transform lies under a rect-transform parent (bit 1). Whatever the
// values (NaN, infinities, huge sizes), layout and the setters finish, the
// rectangle is clean after it is read, and the values write and read back.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Transform/RectTransform.h"

#include <stdlib.h>
#include <string.h>

namespace
{
    // Links and the game object reference are left to the transform's own
    // readers: a clone's form holds the local values and the rect's fields.
    const TransferInstructionFlags kFlags = kIsCloningObject;


    struct RectOf
    {
        UI::RectTransform& rect;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { rect.VirtualRedirectTransfer(transfer); }
    };

    void ReadStreamed(UI::RectTransform& rect, dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags)
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead reader;
        reader.Init(flags).InitRead(source, 0, bytes.size());
        rect.VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
    }

    void ReadWithTree(UI::RectTransform& rect, dynamic_array<uint8_t>& bytes)
    {
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer generate(tree, kFlags, &rect, int(sizeof(UI::RectTransform)));
        rect.VirtualRedirectTransfer(generate);
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, int64_t(bytes.size()), kFlags, kMemDefault).InitRead(source, 0, bytes.size());
        rect.VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
    }

    bool SameBits(const Vector2f& a, const Vector2f& b) { return memcmp(&a, &b, sizeof(a)) == 0; }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);
    const uint8_t mode = input.TakeByte();

    UI::RectTransform* parent = CreateObjectFromCode<UI::RectTransform>();
    UI::RectTransform* rect = CreateObjectFromCode<UI::RectTransform>();
    if ((mode & 2) != 0)
        rect->SetParent(parent, Transform::kKeepLocalPose);

    // Exactly the input's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    if ((mode & 1) != 0)
        ReadWithTree(*rect, bytes);
    else
        ReadStreamed(*rect, bytes, kFlags);
    rect->CheckConsistency();
    rect->AwakeFromLoad(kDidLoadFromDisk);

    rect->GetRect();
    FuzzCheck(!rect->IsRectDirty(), "the rectangle is clean once read");
    rect->SetSizeDelta(Vector2f(10.0f, 20.0f));
    rect->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    rect->GetAnchoredPosition();
    Vector3f position;
    Vector2f worldSize;
    rect->GetWorldSpace(position, worldSize);
    rect->SetWorldSpace(position, worldSize, true);
    parent->SetSizeDelta(Vector2f(300.0f, 200.0f));
    UI::RectTransform::UpdateIfTransformDispatchIsDirty();

    // What the rect holds now writes (the full form) and reads back to the same values.
    const Vector2f anchorMin = rect->GetAnchorMin();
    const Vector2f sizeDelta = rect->GetSizeDelta();
    RectOf of { *rect };
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    ReadStreamed(*rect, written, kNoTransferInstructionFlags);
    FuzzCheck(SameBits(anchorMin, rect->GetAnchorMin()) && SameBits(sizeDelta, rect->GetSizeDelta()), "the values read back");

    DestroySingleObject(rect);
    DestroySingleObject(parent);
    return 0;
}
