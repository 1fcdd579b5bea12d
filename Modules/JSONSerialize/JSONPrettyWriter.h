#pragma once
// The two printers of a JSON document. The compact one is RapidJSON's writer
// with NaN and the infinities allowed. The indented one walks the tree itself
// (four spaces per level, ": " after names, empty containers as {} and [],
// no line break at the end) and prints every name, string and number through
// the compact writer's own code, so both forms show values alike.

#include "Modules/JSONSerialize/Public/JSONDocument.h"
#include "Modules/JSONSerialize/Public/TempBufferWriter.h"

typedef Ozmar::rapidjson::Writer<TempBufferWriter, Ozmar::rapidjson::UTF8<>, Ozmar::rapidjson::UTF8<>, JSONAllocator,
    Ozmar::rapidjson::kWriteNanAndInfFlag>
    JSONCompactWriter;

class JSONPrettyWriter : private JSONCompactWriter
{
public:
    JSONPrettyWriter(TempBufferWriter& out, JSONAllocator* allocator) : JSONCompactWriter(out, allocator), m_Out(out) {}

    void Print(const JSONValue& root) { PrintValue(root, 0); }

private:
    void PrintValue(const JSONValue& value, int depth);
    void PrintScalar(const JSONValue& value);
    void BreakLine(int depth);

    TempBufferWriter& m_Out;
};
