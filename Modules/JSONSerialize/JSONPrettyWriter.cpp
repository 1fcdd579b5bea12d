#include "Modules/JSONSerialize/JSONPrettyWriter.h"

namespace
{
    const int kIndentWidth = 4;
}

void JSONPrettyWriter::BreakLine(int depth)
{
    m_Out.Put('\n');
    for (int i = 0; i < depth * kIndentWidth; ++i)
        m_Out.Put(' ');
}

void JSONPrettyWriter::PrintValue(const JSONValue& value, int depth)
{
    if (value.IsObject())
    {
        m_Out.Put('{');
        for (JSONValue::ConstMemberIterator member = value.MemberBegin(); member != value.MemberEnd(); ++member)
        {
            if (member != value.MemberBegin())
                m_Out.Put(',');
            BreakLine(depth + 1);
            WriteString(member->name.GetString(), member->name.GetStringLength());
            m_Out.Put(':');
            m_Out.Put(' ');
            PrintValue(member->value, depth + 1);
        }
        if (!value.ObjectEmpty())
            BreakLine(depth);
        m_Out.Put('}');
    }
    else if (value.IsArray())
    {
        m_Out.Put('[');
        for (JSONValue::ConstValueIterator element = value.Begin(); element != value.End(); ++element)
        {
            if (element != value.Begin())
                m_Out.Put(',');
            BreakLine(depth + 1);
            PrintValue(*element, depth + 1);
        }
        if (!value.Empty())
            BreakLine(depth);
        m_Out.Put(']');
    }
    else
    {
        PrintScalar(value);
    }
}

void JSONPrettyWriter::PrintScalar(const JSONValue& value)
{
    // The same order of number kinds as the compact writer's walk.
    switch (value.GetType())
    {
        case Ozmar::rapidjson::kNullType:
            WriteNull();
            break;
        case Ozmar::rapidjson::kFalseType:
        case Ozmar::rapidjson::kTrueType:
            WriteBool(value.GetBool());
            break;
        case Ozmar::rapidjson::kStringType:
            WriteString(value.GetString(), value.GetStringLength());
            break;
        case Ozmar::rapidjson::kNumberType:
            if (value.IsDouble())
                WriteDouble(value.GetDouble());
            else if (value.IsInt())
                WriteInt(value.GetInt());
            else if (value.IsUint())
                WriteUint(value.GetUint());
            else if (value.IsInt64())
                WriteInt64(value.GetInt64());
            else
                WriteUint64(value.GetUint64());
            break;
        default:
            break;
    }
}
