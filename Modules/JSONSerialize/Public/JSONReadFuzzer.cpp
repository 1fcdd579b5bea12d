// JSON text from outside (scripts, remote configuration, descriptor files):
// parsed in place as the JSON utility does, then read into a record holding
// every basic kind, a nested record, a string, the value types and the
// containers in each of their forms.

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Utilities/DateTime.h"

#include <map>
#include <set>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace
{
    struct FuzzedInner
    {
        int x = 0;
        core::string text;
        DateTime time;
        ColorRGBA32 color;
        PPtr<Object> reference;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(x, "x");
            transfer.Transfer(text, "text");
            transfer.Transfer(time, "time");
            transfer.Transfer(color, "color");
            transfer.Transfer(reference, "reference");
        }
    };

    struct FuzzedRecord
    {
        int8_t s8 = 0;
        int16_t s16 = 0;
        int32_t s32 = 0;
        int64_t s64 = 0;
        int64_t hex64 = 0;
        uint8_t u8 = 0;
        uint8_t flag = 0;
        uint16_t u16 = 0;
        uint32_t u32 = 0;
        uint64_t u64 = 0;
        uint64_t hexU64 = 0;
        char c = 0;
        bool b = false;
        float f = 0.0f;
        double d = 0.0;
        core::string s;
        FuzzedInner inner;
        RectT<float> rect;
        int version = 0;
        dynamic_array<int> ints;
        dynamic_array<uint8_t> flags;
        dynamic_array<uint64_t> hexes;
        std::vector<bool> bits;
        std::vector<Vector2f> points;
        dynamic_array<KeyframeTpl<float>> keys;
        std::vector<MonoPPtr> scriptReferences;
        dynamic_array<FuzzedInner> inners;
        std::set<core::string> names;
        std::map<int, core::string> pairs;
        std::map<PPtr<Object>, core::string> byReference;
        std::map<core::string, dynamic_array<int>> byName;
        std::pair<int, core::string> pair;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            version = transfer.GetDataVersion();
            transfer.Transfer(s8, "s8");
            transfer.Transfer(s16, "s16");
            transfer.Transfer(s32, "s32");
            transfer.Transfer(s64, "s64");
            transfer.Transfer(hex64, "hex64", kTransferAsHexStringInJSON);
            transfer.Transfer(u8, "u8");
            transfer.Transfer(flag, "flag", kTreatIntegerValueAsBoolean);
            transfer.Transfer(u16, "u16");
            transfer.Transfer(u32, "u32", kTreatIntegerValueAsBoolean);
            transfer.Transfer(u64, "u64");
            transfer.Transfer(hexU64, "hexU64", kTransferAsHexStringInJSON);
            transfer.Transfer(c, "c");
            transfer.Transfer(b, "b");
            transfer.Transfer(f, "f");
            transfer.Transfer(d, "d");
            transfer.Transfer(s, "s");
            transfer.Transfer(inner, "inner");
            transfer.Transfer(rect, "rect");
            transfer.Transfer(ints, "ints");
            transfer.Transfer(flags, "flags", kTreatIntegerValueAsBoolean);
            transfer.Transfer(hexes, "hexes", kTransferAsHexStringInJSON);
            transfer.Transfer(bits, "bits");
            transfer.Transfer(points, "points");
            transfer.Transfer(keys, "keys");
            transfer.Transfer(scriptReferences, "scriptReferences");
            transfer.Transfer(inners, "inners");
            transfer.Transfer(names, "names");
            transfer.Transfer(pairs, "pairs");
            transfer.Transfer(byReference, "byReference");
        }
    };

    // The forms a reader is driven through by hand: a map as an object and
    // a pair, each from a member and from the whole document.
    void ReadByHand(JSONRead& reader, FuzzedRecord& record)
    {
        reader.BeginMetaGroup("byName");
        reader.TransferSTLStyleMapAsObject(record.byName);
        reader.EndMetaGroup();
        reader.BeginMetaGroup("pair");
        reader.TransferPair(record.pair);
        reader.EndMetaGroup();
        reader.TransferPair(record.pair, kNoTransferFlags, reader.GetValueNodeForKey("pair"));
        reader.TransferSTLStyleMapAsObject(record.byName);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    // The parser reads up to a NUL; the text is parsed in place.
    char* text = static_cast<char*>(malloc(size + 1));
    memcpy(text, data, size);
    text[size] = '\0';

    core::string error;
    JSONRead* reader = CreateReaderFromString(text, error, kNoTransferInstructionFlags);
    if (reader == nullptr)
    {
        if (error.empty())
            abort();
    }
    else
    {
        FuzzedRecord record;
        record.Transfer(*reader);
        ReadByHand(*reader, record);
        reader->BeginMetaGroup("sequence");
        const int count = reader->StartSequence();
        int element = 0;
        for (int i = 0; i <= count; ++i)
            reader->Transfer(element, nullptr);
        reader->EndMetaGroup();
        DeleteJSONReader(reader);
    }
    free(text);
    return 0;
}
