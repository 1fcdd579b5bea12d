#pragma once
// Test support only: objects read by the type-tree-driven reader
// from a few stored fields, written as the data-folder builder writes them
// (the layout and the bytes come from one field list and pass the fixture
// lint), with the stored root version chosen.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/Testing.h"
#include "Tools/DataFolderBuilder/DataFolderDescription.h"
#include "Tools/DataFolderBuilder/FixtureLint.h"
#include "Tools/DataFolderBuilder/SerializedFileWriter.h"

#include <string>
#include <vector>

namespace StoredFieldsTestSupport
{
    // fieldsJson: the "fields" array of a data-folder description object.
    // Fields under old names are not in the current tree: no lint for them.
    enum Lint
    {
        kLintFields,
        kOldFieldNames,
    };

    inline std::vector<FieldDescription> ParseFields(const char* className, const std::string& fieldsJson, Lint lint = kLintFields)
    {
        const std::string text = std::string(R"({"files":[{"path":"x","objects":[{"localId":1,"class":")") + className + R"(","fields":)" + fieldsJson
            + "}]}]}";
        DataFolderDescription description;
        std::string error;
        if (!ParseDataFolderDescription(text, description, error))
        {
            CHECK_EQUAL("", error);
            return std::vector<FieldDescription>();
        }
        if (lint == kLintFields)
        {
            const std::vector<std::string> problems = LintObjectFields(className, description.files[0].objects[0].fields);
            CHECK_EQUAL("", problems.empty() ? std::string() : problems[0]);
        }
        return description.files[0].objects[0].fields;
    }

    // Resets the object, then reads the stored fields into it; the read
    // position after the read.
    inline size_t SafeReadFields(Object& object, const char* className, const std::string& fieldsJson, int rootVersion, Lint lint = kLintFields)
    {
        TypeTree tree(kMemTypeTree);
        std::vector<uint8_t> stored;
        BuildObjectTreeAndBytes(className, ParseFields(className, fieldsJson, lint), tree, stored);
        tree.GetNode(tree.Root()).m_Version = int16_t(rootVersion);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(stored.data(), stored.data() + stored.size());
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, int64_t(bytes.size()), kNoTransferInstructionFlags, kMemDefault).InitRead(source, 0, bytes.size());
        object.Reset();
        object.VirtualRedirectTransfer(reader);
        return reader.GetCachedReader().End();
    }

    // The direct children of a tree node as "name:type" lines.
    inline std::vector<std::string> ChildrenOf(const TypeTreeIterator& node)
    {
        std::vector<std::string> children;
        for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
            children.push_back(std::string(child.Name()) + ":" + child.Type());
        return children;
    }
}
