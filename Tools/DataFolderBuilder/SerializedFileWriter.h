#pragma once
// Writes one serialized file in the current format (version 20): big-endian
// header, little-endian metadata, a type record with its type tree for every
// distinct layout, object records sorted by local identifier, script types,
// externals, no reference types and an empty user text. Each object's tree
// and bytes are produced together from its fields, so they cannot disagree.

#include "Tools/DataFolderBuilder/DataFolderDescription.h"

#include <stdint.h>

#include <string>
#include <vector>

class TypeTree;

// The tree (root "Base" of the class name) and the bytes of the fields.
void BuildObjectTreeAndBytes(const std::string& className, const std::vector<FieldDescription>& fields, TypeTree& tree, std::vector<uint8_t>& bytes,
    int16_t version = 1);

// False with a message for a description the format cannot hold (two
// objects with one local identifier, a script type index out of range).
bool WriteSerializedFile(const SerializedFileDescription& file, std::vector<uint8_t>& out, std::string& error);
