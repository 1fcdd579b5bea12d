#include "Tools/DataFolderBuilder/SerializedFileWriter.h"

#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeIO.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"

#include <string.h>

#include <algorithm>
#include <deque>

namespace
{
    TypeTreeIterator AddNode(TypeTree& tree, const TypeTreeIterator& parent, const std::string& type, const std::string& name, int32_t byteSize,
        uint32_t metaFlags, uint8_t typeFlags = 0)
    {
        return TypeTreeTestSupport::AddChild(tree, parent, type.c_str(), name.c_str(), byteSize, metaFlags, typeFlags);
    }

    // The node of the field and its children; returns the field's byte
    // size (-1 when it varies or is padded).
    int32_t AddFieldNodes(TypeTree& tree, const TypeTreeIterator& parent, const FieldDescription& field)
    {
        const uint32_t align = field.align ? uint32_t(kAlignBytesFlag) : 0u;
        switch (field.kind)
        {
            case FieldDescription::kString:
            {
                // The inner array pads the stream after the characters.
                const TypeTreeIterator node = AddNode(tree, parent, field.type, field.name, -1, align | kAnyChildUsesAlignBytesFlag);
                const TypeTreeIterator array = AddNode(tree, node, "Array", "Array", -1, kAlignBytesFlag, TypeTreeNode::kFlagIsArray);
                AddNode(tree, array, "int", "size", 4, 0);
                AddNode(tree, array, "char", "data", 1, 0);
                return -1;
            }
            case FieldDescription::kStruct:
            {
                const TypeTreeIterator node = AddNode(tree, parent, field.type, field.name, -1, align);
                int32_t size = 0;
                bool childAligns = false;
                for (const FieldDescription& member : field.members)
                {
                    const int32_t memberSize = AddFieldNodes(tree, node, member);
                    size = size < 0 || memberSize < 0 ? -1 : size + memberSize;
                    childAligns = childAligns || member.align || member.kind == FieldDescription::kString || member.kind == FieldDescription::kArray;
                }
                TypeTreeNode& stored = tree.GetNode(node);
                if (childAligns)
                    stored.m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
                stored.m_ByteSize = field.align ? -1 : size;
                return stored.m_ByteSize;
            }
            case FieldDescription::kArray:
            {
                // The array's elements are followed by padding to 4.
                const TypeTreeIterator node = AddNode(tree, parent, field.type, field.name, -1, align | kAnyChildUsesAlignBytesFlag);
                const TypeTreeIterator array = AddNode(tree, node, "Array", "Array", -1, kAlignBytesFlag, TypeTreeNode::kFlagIsArray);
                AddNode(tree, array, "int", "size", 4, 0);
                AddFieldNodes(tree, array, field.element.front());
                return -1;
            }
            default:
                AddNode(tree, parent, field.type, field.name, field.byteSize, align);
                return field.align ? -1 : field.byteSize;
        }
    }

    void PutLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }

    void PadTo4(std::vector<uint8_t>& bytes)
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }

    // The field's stored bytes, little-endian; alignment counts from the
    // object's first byte.
    void AppendFieldBytes(std::vector<uint8_t>& bytes, const FieldDescription& field)
    {
        switch (field.kind)
        {
            case FieldDescription::kBool:
                bytes.push_back(field.boolValue ? 1 : 0);
                break;
            case FieldDescription::kSigned:
                PutLittleEndian(bytes, uint64_t(field.signedValue), field.byteSize);
                break;
            case FieldDescription::kUnsigned:
                PutLittleEndian(bytes, field.unsignedValue, field.byteSize);
                break;
            case FieldDescription::kFloat:
            {
                const float value = float(field.floatValue);
                uint32_t bits = 0;
                memcpy(&bits, &value, sizeof(bits));
                PutLittleEndian(bytes, bits, 4);
                break;
            }
            case FieldDescription::kDouble:
            {
                uint64_t bits = 0;
                memcpy(&bits, &field.floatValue, sizeof(bits));
                PutLittleEndian(bytes, bits, 8);
                break;
            }
            case FieldDescription::kString:
                PutLittleEndian(bytes, field.text.size(), 4);
                bytes.insert(bytes.end(), field.text.begin(), field.text.end());
                PadTo4(bytes);
                break;
            case FieldDescription::kStruct:
                for (const FieldDescription& member : field.members)
                    AppendFieldBytes(bytes, member);
                break;
            case FieldDescription::kArray:
                PutLittleEndian(bytes, field.elements.size(), 4);
                for (const FieldDescription& element : field.elements)
                    AppendFieldBytes(bytes, element);
                PadTo4(bytes);
                break;
        }
        if (field.align)
            PadTo4(bytes);
    }

    // The tree's stored form, the key by which objects share a type record.
    std::vector<uint8_t> TreeKey(const TypeTree& tree)
    {
        dynamic_array<uint8_t> blob(kMemTempAlloc);
        TypeTreeIO::WriteTypeTree(tree, blob, false);
        return std::vector<uint8_t>(blob.begin(), blob.end());
    }

    struct TypeRecord
    {
        int32_t classID;
        int16_t scriptTypeIndex;
        std::vector<uint8_t> key;
    };
}

void BuildObjectTreeAndBytes(const std::string& className, const std::vector<FieldDescription>& fields, TypeTree& tree, std::vector<uint8_t>& bytes,
    int16_t version)
{
    // The stored root of an object; members numbered in generation order.
    TypeTreeTestSupport::SetRoot(tree, className.c_str(), "Base", -1);
    bool childAligns = false;
    int32_t size = 0;
    for (const FieldDescription& field : fields)
    {
        const int32_t fieldSize = AddFieldNodes(tree, tree.Root(), field);
        size = size < 0 || fieldSize < 0 ? -1 : size + fieldSize;
        childAligns = childAligns || field.align || field.kind == FieldDescription::kString || field.kind == FieldDescription::kArray;
        AppendFieldBytes(bytes, field);
    }
    TypeTreeNode& root = tree.GetNode(tree.Root());
    root.m_ByteSize = size;
    if (childAligns)
        root.m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
    dynamic_array<TypeTreeNode>& nodes = tree.GetData()->m_Nodes;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        nodes[i].m_Index = int32_t(i);
        nodes[i].m_Version = 1;
    }
    // Readers pick a class's stored layout by the root's version.
    root.m_Version = version;
}

bool WriteSerializedFile(const SerializedFileDescription& file, std::vector<uint8_t>& out, std::string& error)
{
    using namespace SerializedFileTestSupport;

    std::vector<const ObjectDescription*> objects;
    for (const ObjectDescription& object : file.objects)
        objects.push_back(&object);
    std::stable_sort(objects.begin(), objects.end(), [](const ObjectDescription* a, const ObjectDescription* b) {
        return a->localIdentifier < b->localIdentifier;
    });
    for (size_t i = 1; i < objects.size(); ++i)
    {
        if (objects[i]->localIdentifier == objects[i - 1]->localIdentifier)
        {
            error = file.path + ": two objects with local identifier " + std::to_string(objects[i]->localIdentifier);
            return false;
        }
    }

    SerializedFileDesc desc;
    desc.versionText = file.versionText;
    desc.targetPlatform = file.targetPlatform;
    desc.typeTreeFlag = 1;
    desc.overrideHeaderVersion = file.overrideHeaderVersion;
    desc.headerVersion = file.headerVersion;
    for (const FileIdentifier& external : file.externals)
        desc.externals.push_back(external);
    for (const LocalSerializedObjectIdentifier& script : file.scriptTypes)
        desc.scriptTypes.push_back(script);

    // Objects whose class, script type and tree agree share one record.
    std::deque<TypeTree> trees;
    std::vector<TypeRecord> records;
    for (const ObjectDescription* object : objects)
    {
        if (object->scriptTypeIndex >= int(file.scriptTypes.size()))
        {
            error = file.path + ": object " + std::to_string(object->localIdentifier) + " names script type " + std::to_string(object->scriptTypeIndex)
                + " of " + std::to_string(file.scriptTypes.size());
            return false;
        }
        trees.emplace_back(kMemTypeTree);
        TypeTree& tree = trees.back();
        std::vector<uint8_t> bytes;
        BuildObjectTreeAndBytes(object->className, object->fields, tree, bytes, object->version);
        const std::vector<uint8_t> key = TreeKey(tree);
        size_t typeIndex = 0;
        while (typeIndex < records.size()
            && !(records[typeIndex].classID == object->classID && records[typeIndex].scriptTypeIndex == object->scriptTypeIndex && records[typeIndex].key == key))
            ++typeIndex;
        if (typeIndex == records.size())
        {
            records.push_back(TypeRecord { object->classID, object->scriptTypeIndex, key });
            TypeRecordDesc type;
            type.persistentTypeID = object->classID;
            type.scriptTypeIndex = object->scriptTypeIndex;
            type.tree = &tree;
            desc.types.push_back(type);
        }

        // Each object's data starts on a multiple of 8.
        while (desc.objectData.size() % 8 != 0)
            desc.objectData.push_back(0);
        ObjectRecordDesc record;
        record.localIdentifier = object->localIdentifier;
        record.byteStart = uint32_t(desc.objectData.size());
        record.byteSize = object->overrideByteSize ? object->byteSize : uint32_t(bytes.size());
        record.type = int32_t(typeIndex);
        desc.objects.push_back(record);
        desc.objectData.insert(desc.objectData.end(), bytes.begin(), bytes.end());
    }

    const dynamic_array<uint8_t> bytes = BuildSerializedFile(desc);
    out.assign(bytes.begin(), bytes.end());
    return true;
}
