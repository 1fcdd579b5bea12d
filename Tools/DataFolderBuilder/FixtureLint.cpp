#include "Tools/DataFolderBuilder/FixtureLint.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Tools/DataFolderBuilder/SerializedFileWriter.h"

#include <string.h>

namespace
{
    // Each node below written has a child of the same name and type below
    // generated.
    void CompareChildren(const TypeTreeIterator& written, const TypeTreeIterator& generated, const std::string& path, const std::string& where,
        std::vector<std::string>& problems)
    {
        for (TypeTreeIterator child = written.Children(); !child.IsNull(); child = child.Next())
        {
            const std::string childPath = path.empty() ? child.Name() : path + "." + child.Name();
            const TypeTreeIterator match = generated.FindChild(core::basic_string_ref<char>(child.Name(), strlen(child.Name())));
            if (match.IsNull())
            {
                problems.push_back(where + ": field " + childPath + " (" + child.Type() + ") is not in the engine's type tree");
                continue;
            }
            if (strcmp(match.Type(), child.Type()) != 0)
            {
                problems.push_back(where + ": field " + childPath + " is stored as " + child.Type() + ", the engine's type tree has " + match.Type());
                continue;
            }
            CompareChildren(child, match, childPath, where, problems);
        }
    }

    std::vector<std::string> Lint(const std::string& className, const std::vector<FieldDescription>& fields, const std::string& where)
    {
        std::vector<std::string> problems;
        // An object described by its class alone writes no field to check.
        if (fields.empty())
            return problems;
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName(className.c_str());
        if (type == nullptr || type->GetFactory() == nullptr || type->IsAbstract())
        {
            problems.push_back(where + ": class " + className + " is not in the build, its fields cannot be checked");
            return problems;
        }
        Object* object = Object::Produce(TypeOf<Object>(), type, 0, kMemBaseObject, kObjectCreationDefault);
        if (object == nullptr)
        {
            problems.push_back(where + ": class " + className + " cannot be created");
            return problems;
        }
        TypeTree generated(kMemTypeTree);
        TypeTreeCache::GetTypeTree(object, TransferInstructionFlags(kSerializedFileOptionsBit | kIgnoreDebugPropertiesForIndex), generated);
        DestroySingleObject(object);

        TypeTree written(kMemTypeTree);
        std::vector<uint8_t> bytes;
        BuildObjectTreeAndBytes(className, fields, written, bytes);
        CompareChildren(written.Root(), generated.Root(), "", where, problems);
        return problems;
    }
}

std::vector<std::string> LintObjectFields(const std::string& className, const std::vector<FieldDescription>& fields)
{
    return Lint(className, fields, className);
}

std::vector<std::string> LintDataFolderDescription(const DataFolderDescription& description)
{
    std::vector<std::string> problems;
    for (const SerializedFileDescription& file : description.files)
    {
        for (const ObjectDescription& object : file.objects)
        {
            const std::string where = file.path + " object " + std::to_string(object.localIdentifier) + " (" + object.className + ")";
            const std::vector<std::string> found = Lint(object.className, object.fields, where);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    return problems;
}
