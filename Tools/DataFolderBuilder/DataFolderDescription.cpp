#include "Tools/DataFolderBuilder/DataFolderDescription.h"

#include "Modules/JSONSerialize/Public/JSONDocument.h"
#include "Modules/JSONSerialize/Public/JSONParseError.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Utilities/OzmarGUID.h"

#include <limits.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <set>

namespace
{
    struct PrimitiveType
    {
        const char* name;
        FieldDescription::Kind kind;
        int byteSize;
    };

    // The stored type names of the numbers and booleans the builder writes.
    const PrimitiveType kPrimitiveTypes[] = {
        { "bool", FieldDescription::kBool, 1 },
        { "char", FieldDescription::kSigned, 1 },
        { "SInt8", FieldDescription::kSigned, 1 },
        { "UInt8", FieldDescription::kUnsigned, 1 },
        { "SInt16", FieldDescription::kSigned, 2 },
        { "short", FieldDescription::kSigned, 2 },
        { "UInt16", FieldDescription::kUnsigned, 2 },
        { "unsigned short", FieldDescription::kUnsigned, 2 },
        { "int", FieldDescription::kSigned, 4 },
        { "SInt32", FieldDescription::kSigned, 4 },
        { "UInt32", FieldDescription::kUnsigned, 4 },
        { "unsigned int", FieldDescription::kUnsigned, 4 },
        { "SInt64", FieldDescription::kSigned, 8 },
        { "long long", FieldDescription::kSigned, 8 },
        { "UInt64", FieldDescription::kUnsigned, 8 },
        { "unsigned long long", FieldDescription::kUnsigned, 8 },
        { "float", FieldDescription::kFloat, 4 },
        { "double", FieldDescription::kDouble, 8 },
    };

    const PrimitiveType* FindPrimitiveType(const std::string& name)
    {
        for (const PrimitiveType& type : kPrimitiveTypes)
        {
            if (name == type.name)
                return &type;
        }
        return nullptr;
    }

    bool IsReferenceType(const std::string& name)
    {
        return name.size() > 6 && name.compare(0, 5, "PPtr<") == 0 && name.back() == '>';
    }

    // Parsing with the member path of what is being read, for messages.
    class Parser
    {
    public:
        explicit Parser(std::string& error) : m_Error(error) {}

        bool Fail(const std::string& where, const std::string& what)
        {
            m_Error = where + ": " + what;
            return false;
        }

        // Only the named members may appear: a misspelt key is refused
        // rather than silently ignored.
        bool CheckMembers(const JSONValue& object, const std::string& where, std::initializer_list<const char*> allowed)
        {
            if (!object.IsObject())
                return Fail(where, "must be an object");
            for (JSONValue::ConstMemberIterator member = object.MemberBegin(); member != object.MemberEnd(); ++member)
            {
                bool known = false;
                for (const char* name : allowed)
                    known = known || strcmp(member->name.GetString(), name) == 0;
                if (!known)
                    return Fail(where, std::string("unknown member \"") + member->name.GetString() + "\"");
            }
            return true;
        }

        bool GetString(const JSONValue& object, const char* name, const std::string& where, std::string& out, bool required)
        {
            if (!object.HasMember(name))
                return !required || Fail(where, std::string("needs \"") + name + "\"");
            const JSONValue& value = object[name];
            if (!value.IsString())
                return Fail(where + "." + name, "must be a text");
            out.assign(value.GetString(), value.GetStringLength());
            return true;
        }

        bool GetBool(const JSONValue& object, const char* name, const std::string& where, bool& out)
        {
            if (!object.HasMember(name))
                return true;
            if (!object[name].IsBool())
                return Fail(where + "." + name, "must be true or false");
            out = object[name].GetBool();
            return true;
        }

        bool GetInteger(const JSONValue& object, const char* name, const std::string& where, int64_t minimum, int64_t maximum, int64_t& out,
            bool& present)
        {
            present = object.HasMember(name);
            if (!present)
                return true;
            const JSONValue& value = object[name];
            if (!value.IsInt64() || value.GetInt64() < minimum || value.GetInt64() > maximum)
                return Fail(where + "." + name, "must be a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum));
            out = value.GetInt64();
            return true;
        }

        bool Integer(const JSONValue& object, const char* name, const std::string& where, int64_t minimum, int64_t maximum, int64_t& out)
        {
            bool present = false;
            return GetInteger(object, name, where, minimum, maximum, out, present);
        }

        // One field: its layout from the schema, its value from value (null
        // for an element layout, whose values default to zero).
        bool ParseField(const JSONValue& schema, const JSONValue* value, const std::string& where, bool isElement, FieldDescription& out)
        {
            if (!CheckMembers(schema, where, { "name", "type", "value", "fields", "element", "align" }))
                return false;
            if (isElement)
                out.name = "data";
            else if (!GetString(schema, "name", where, out.name, true))
                return false;
            else if (out.name.empty())
                return Fail(where, "has an empty name");
            const std::string path = isElement ? where : where + " " + out.name;
            if (!GetString(schema, "type", path, out.type, true) || !GetBool(schema, "align", path, out.align))
                return false;
            if (out.type.empty())
                return Fail(path, "has an empty type");

            const bool layoutOnly = value == nullptr;
            if (const PrimitiveType* primitive = FindPrimitiveType(out.type))
            {
                out.kind = primitive->kind;
                out.byteSize = primitive->byteSize;
                if (!layoutOnly)
                    return ParseNumber(*value, path, out);
                return true;
            }
            if (out.type == "string")
            {
                out.kind = FieldDescription::kString;
                if (layoutOnly)
                    return true;
                if (!value->IsString())
                    return Fail(path, "needs a text value");
                out.text.assign(value->GetString(), value->GetStringLength());
                return true;
            }
            if (IsReferenceType(out.type))
                return ParseReference(schema, value, path, out);
            if (schema.HasMember("element"))
                return ParseArray(schema, value, path, out);
            if (schema.HasMember("fields"))
                return ParseStruct(schema, value, path, out);
            return Fail(path, "unknown stored type \"" + out.type + "\" (a struct needs \"fields\", an array \"element\")");
        }

        bool ParseNumber(const JSONValue& value, const std::string& path, FieldDescription& out)
        {
            const int bits = out.byteSize * 8;
            switch (out.kind)
            {
                case FieldDescription::kBool:
                    if (!value.IsBool())
                        return Fail(path, "needs true or false");
                    out.boolValue = value.GetBool();
                    return true;
                case FieldDescription::kSigned:
                {
                    const int64_t maximum = bits == 64 ? INT64_MAX : (int64_t(1) << (bits - 1)) - 1;
                    const int64_t minimum = -maximum - 1;
                    if (!value.IsInt64() || value.GetInt64() < minimum || value.GetInt64() > maximum)
                        return Fail(path, "needs a whole number that fits " + out.type);
                    out.signedValue = value.GetInt64();
                    return true;
                }
                case FieldDescription::kUnsigned:
                {
                    const uint64_t maximum = bits == 64 ? UINT64_MAX : (uint64_t(1) << bits) - 1;
                    if (!value.IsUint64() || value.GetUint64() > maximum)
                        return Fail(path, "needs a whole number that fits " + out.type);
                    out.unsignedValue = value.GetUint64();
                    return true;
                }
                default:
                    if (!value.IsNumber())
                        return Fail(path, "needs a number");
                    out.floatValue = value.GetDouble();
                    return true;
            }
        }

        // A reference: the file index and the identifier in that file.
        bool ParseReference(const JSONValue& schema, const JSONValue* value, const std::string& path, FieldDescription& out)
        {
            if (schema.HasMember("fields") || schema.HasMember("element"))
                return Fail(path, "a reference has neither \"fields\" nor \"element\"");
            out.kind = FieldDescription::kStruct;
            FieldDescription fileID;
            fileID.name = "m_FileID";
            fileID.type = "int";
            fileID.kind = FieldDescription::kSigned;
            fileID.byteSize = 4;
            FieldDescription pathID;
            pathID.name = "m_PathID";
            pathID.type = "SInt64";
            pathID.kind = FieldDescription::kSigned;
            pathID.byteSize = 8;
            if (value != nullptr)
            {
                if (!CheckMembers(*value, path, { "fileID", "pathID" }))
                    return false;
                if (!Integer(*value, "fileID", path, INT32_MIN, INT32_MAX, fileID.signedValue)
                    || !Integer(*value, "pathID", path, INT64_MIN, INT64_MAX, pathID.signedValue))
                    return false;
            }
            out.members.push_back(fileID);
            out.members.push_back(pathID);
            return true;
        }

        bool ParseStruct(const JSONValue& schema, const JSONValue* value, const std::string& path, FieldDescription& out)
        {
            out.kind = FieldDescription::kStruct;
            const JSONValue& fields = schema["fields"];
            if (!fields.IsArray())
                return Fail(path + ".fields", "must be an array");
            if (value != nullptr && !value->IsObject() && !value->IsNull())
                return Fail(path, "a struct's value is an object of its members' values");
            std::set<std::string> names;
            for (JSONValue::ConstValueIterator member = fields.Begin(); member != fields.End(); ++member)
            {
                const std::string where = path + ".fields[" + std::to_string(member - fields.Begin()) + "]";
                // A member takes its value from the struct's value, else its
                // own; a struct or array without either keeps its members'
                // own values or stays empty.
                const JSONValue* memberValue = nullptr;
                if (value != nullptr && member->IsObject() && member->HasMember("name") && (*member)["name"].IsString())
                {
                    const char* name = (*member)["name"].GetString();
                    if (value->IsObject() && value->HasMember(name))
                        memberValue = &(*value)[name];
                    else if (member->HasMember("value"))
                        memberValue = &(*member)["value"];
                    else if (member->HasMember("fields") || member->HasMember("element"))
                        memberValue = &m_Null;
                    else
                        return Fail(where + " " + name, "has no value");
                }
                FieldDescription parsed;
                if (!ParseField(*member, memberValue, where, false, parsed))
                    return false;
                if (!names.insert(parsed.name).second)
                    return Fail(where, "repeats the field \"" + parsed.name + "\"");
                out.members.push_back(parsed);
            }
            return true;
        }

        bool ParseArray(const JSONValue& schema, const JSONValue* value, const std::string& path, FieldDescription& out)
        {
            if (schema.HasMember("fields"))
                return Fail(path, "an array has \"element\", not \"fields\"");
            out.kind = FieldDescription::kArray;
            const JSONValue& elementSchema = schema["element"];
            FieldDescription layout;
            if (!ParseField(elementSchema, nullptr, path + ".element", true, layout))
                return false;
            out.element.push_back(layout);
            if (value == nullptr || value->IsNull())
                return true;
            if (!value->IsArray())
                return Fail(path, "needs an array value");
            for (JSONValue::ConstValueIterator element = value->Begin(); element != value->End(); ++element)
            {
                FieldDescription parsed;
                if (!ParseField(elementSchema, &*element, path + "[" + std::to_string(element - value->Begin()) + "]", true, parsed))
                    return false;
                out.elements.push_back(parsed);
            }
            return true;
        }

        bool ParseFieldList(const JSONValue& fields, const std::string& where, std::vector<FieldDescription>& out)
        {
            if (!fields.IsArray())
                return Fail(where, "must be an array");
            std::set<std::string> names;
            for (JSONValue::ConstValueIterator field = fields.Begin(); field != fields.End(); ++field)
            {
                const std::string path = where + "[" + std::to_string(field - fields.Begin()) + "]";
                if (!field->IsObject())
                    return Fail(path, "must be an object");
                const bool composite = field->HasMember("fields") || field->HasMember("element");
                if (!field->HasMember("value") && !composite)
                    return Fail(path, "has no \"value\"");
                FieldDescription parsed;
                if (!ParseField(*field, field->HasMember("value") ? &(*field)["value"] : &m_Null, path, false, parsed))
                    return false;
                if (!names.insert(parsed.name).second)
                    return Fail(path, "repeats the field \"" + parsed.name + "\"");
                out.push_back(parsed);
            }
            return true;
        }

        bool ParseObject(const JSONValue& object, const std::string& where, ObjectDescription& out)
        {
            if (!CheckMembers(object, where, { "localId", "class", "classID", "version", "fields", "byteSize", "scriptTypeIndex" }))
                return false;
            bool present = false;
            if (!GetInteger(object, "localId", where, INT64_MIN, INT64_MAX, out.localIdentifier, present))
                return false;
            if (!present)
                return Fail(where, "needs \"localId\"");
            if (!GetString(object, "class", where, out.className, true))
                return false;
            int64_t number = 0;
            if (!GetInteger(object, "classID", where, INT32_MIN, INT32_MAX, number, present))
                return false;
            if (present)
            {
                out.classID = int32_t(number);
            }
            else
            {
                const Ozmar::Type* type = Ozmar::Type::FindTypeByName(out.className.c_str());
                if (type == nullptr)
                    return Fail(where, "unknown class \"" + out.className + "\" (give its \"classID\")");
                out.classID = type->GetPersistentTypeID();
            }
            if (!GetInteger(object, "byteSize", where, 0, UINT32_MAX, number, out.overrideByteSize))
                return false;
            out.byteSize = uint32_t(number);
            if (!GetInteger(object, "scriptTypeIndex", where, -1, INT16_MAX, number, present))
                return false;
            out.scriptTypeIndex = present ? int16_t(number) : int16_t(-1);
            if (!GetInteger(object, "version", where, 1, INT16_MAX, number, present))
                return false;
            out.version = present ? int16_t(number) : int16_t(1);
            if (object.HasMember("fields"))
                return ParseFieldList(object["fields"], where + ".fields", out.fields);
            return true;
        }

        bool ParseFile(const JSONValue& file, const std::string& where, SerializedFileDescription& out)
        {
            if (!CheckMembers(file, where, { "path", "versionText", "targetPlatform", "headerVersion", "objects", "externals", "scriptTypes" }))
                return false;
            if (!GetString(file, "path", where, out.path, true) || !GetString(file, "versionText", where, out.versionText, false))
                return false;
            if (!IsSafeDataFolderPath(out.path))
                return Fail(where + ".path", "\"" + out.path + "\" is not a plain relative path inside the data folder");
            int64_t number = 0;
            bool present = false;
            if (!GetInteger(file, "targetPlatform", where, INT32_MIN, INT32_MAX, number, present))
                return false;
            if (present)
                out.targetPlatform = int32_t(number);
            if (!GetInteger(file, "headerVersion", where, 0, UINT32_MAX, number, out.overrideHeaderVersion))
                return false;
            out.headerVersion = out.overrideHeaderVersion ? uint32_t(number) : 20u;
            if (file.HasMember("objects"))
            {
                const JSONValue& objects = file["objects"];
                if (!objects.IsArray())
                    return Fail(where + ".objects", "must be an array");
                for (JSONValue::ConstValueIterator object = objects.Begin(); object != objects.End(); ++object)
                {
                    ObjectDescription parsed;
                    if (!ParseObject(*object, where + ".objects[" + std::to_string(object - objects.Begin()) + "]", parsed))
                        return false;
                    out.objects.push_back(parsed);
                }
            }
            if (file.HasMember("externals"))
            {
                const JSONValue& externals = file["externals"];
                if (!externals.IsArray())
                    return Fail(where + ".externals", "must be an array");
                for (JSONValue::ConstValueIterator external = externals.Begin(); external != externals.End(); ++external)
                {
                    const std::string path = where + ".externals[" + std::to_string(external - externals.Begin()) + "]";
                    if (!CheckMembers(*external, path, { "path", "guid", "kind" }))
                        return false;
                    std::string pathName;
                    std::string guid;
                    if (!GetString(*external, "path", path, pathName, true) || !GetString(*external, "guid", path, guid, false)
                        || !Integer(*external, "kind", path, INT32_MIN, INT32_MAX, number = 0))
                        return false;
                    if (!guid.empty() && (guid.size() != 32 || guid.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos))
                        return Fail(path + ".guid", "must be 32 hexadecimal digits");
                    out.externals.push_back(FileIdentifier(core::string(pathName.c_str()), guid.empty() ? OzmarGUID() : StringToGUID(guid.c_str()), int32_t(number)));
                }
            }
            if (file.HasMember("scriptTypes"))
            {
                const JSONValue& scripts = file["scriptTypes"];
                if (!scripts.IsArray())
                    return Fail(where + ".scriptTypes", "must be an array");
                for (JSONValue::ConstValueIterator script = scripts.Begin(); script != scripts.End(); ++script)
                {
                    const std::string path = where + ".scriptTypes[" + std::to_string(script - scripts.Begin()) + "]";
                    if (!CheckMembers(*script, path, { "fileIndex", "localId" }))
                        return false;
                    LocalSerializedObjectIdentifier identifier;
                    int64_t fileIndex = 0;
                    if (!Integer(*script, "fileIndex", path, 0, INT32_MAX, fileIndex)
                        || !Integer(*script, "localId", path, INT64_MIN, INT64_MAX, identifier.localIdentifierInFile))
                        return false;
                    identifier.localSerializedFileIndex = int32_t(fileIndex);
                    out.scriptTypes.push_back(identifier);
                }
            }
            return true;
        }

        bool ParseTop(const JSONValue& root, DataFolderDescription& out)
        {
            if (!CheckMembers(root, "description", { "bootConfig", "appInfo", "files", "monoRuntime", "managed" }))
                return false;
            if (root.HasMember("bootConfig"))
            {
                const JSONValue& keys = root["bootConfig"];
                if (!keys.IsObject())
                    return Fail("bootConfig", "must be an object of texts");
                out.hasBootConfig = true;
                for (JSONValue::ConstMemberIterator key = keys.MemberBegin(); key != keys.MemberEnd(); ++key)
                {
                    const std::string name(key->name.GetString(), key->name.GetStringLength());
                    if (!key->value.IsString())
                        return Fail("bootConfig." + name, "must be a text");
                    const std::string value(key->value.GetString(), key->value.GetStringLength());
                    // One "key=value" line each: a line break or '=' in a key would make another key.
                    if (name.empty() || name.find_first_of("=\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
                        return Fail("bootConfig." + name, "a key is one line without '=', a value one line");
                    out.bootConfig.push_back(std::make_pair(name, value));
                }
            }
            if (root.HasMember("appInfo"))
            {
                const JSONValue& info = root["appInfo"];
                if (!CheckMembers(info, "appInfo", { "company", "product" })
                    || !GetString(info, "company", "appInfo", out.company, true) || !GetString(info, "product", "appInfo", out.product, true))
                    return false;
                if (out.company.find_first_of("\r\n") != std::string::npos || out.product.find_first_of("\r\n") != std::string::npos)
                    return Fail("appInfo", "company and product are one line each");
                out.hasAppInfo = true;
            }
            if (!GetBool(root, "monoRuntime", "description", out.placeMonoRuntime))
                return false;
            if (root.HasMember("managed"))
            {
                const JSONValue& managed = root["managed"];
                if (!CheckMembers(managed, "managed", { "systemAssemblies", "assemblies" })
                    || !GetBool(managed, "systemAssemblies", "managed", out.placeSystemAssemblies))
                    return false;
                if (managed.HasMember("assemblies"))
                {
                    const JSONValue& assemblies = managed["assemblies"];
                    if (!assemblies.IsArray())
                        return Fail("managed.assemblies", "must be an array of texts");
                    for (JSONValue::ConstValueIterator assembly = assemblies.Begin(); assembly != assemblies.End(); ++assembly)
                    {
                        if (!assembly->IsString() || assembly->GetStringLength() == 0)
                            return Fail("managed.assemblies", "must be an array of texts");
                        out.assemblies.push_back(assembly->GetString());
                    }
                }
            }
            if (root.HasMember("files"))
            {
                const JSONValue& files = root["files"];
                if (!files.IsArray())
                    return Fail("files", "must be an array");
                std::set<std::string> paths;
                for (JSONValue::ConstValueIterator file = files.Begin(); file != files.End(); ++file)
                {
                    SerializedFileDescription parsed;
                    const std::string where = "files[" + std::to_string(file - files.Begin()) + "]";
                    if (!ParseFile(*file, where, parsed))
                        return false;
                    if (!paths.insert(parsed.path).second)
                        return Fail(where, "repeats the file \"" + parsed.path + "\"");
                    out.files.push_back(parsed);
                }
            }
            return true;
        }

    private:
        std::string& m_Error;
        JSONValue m_Null;
    };
}

bool IsSafeDataFolderPath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool ParseDataFolderDescription(const std::string& text, DataFolderDescription& out, std::string& error)
{
    out = DataFolderDescription();
    JSONDocument document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError())
    {
        const size_t offset = document.GetErrorOffset();
        size_t line = 1;
        size_t column = 1;
        for (size_t i = 0; i < offset && i < text.size(); ++i)
        {
            if (text[i] == '\n')
            {
                ++line;
                column = 1;
            }
            else
            {
                ++column;
            }
        }
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + GetJSONParseErrorMessage(int(document.GetParseError()));
        return false;
    }
    Parser parser(error);
    return parser.ParseTop(document, out);
}

bool ReadDataFolderDescription(const std::string& path, DataFolderDescription& out, std::string& error)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
    {
        error = "cannot read the description " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    if (!ParseDataFolderDescription(text, out, error))
    {
        error = path + ": " + error;
        return false;
    }
    const size_t slash = path.rfind('/');
    out.descriptionFolder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    return true;
}
