#pragma once
// Fixture lint: the forgiving type-tree-driven reader skips a stored field
// whose name or type the class does not have, so a misspelt fixture field
// would silently keep its default. The lint holds every written field
// (path and stored type name) against the engine's own generated type tree
// of the object's class.

#include "Tools/DataFolderBuilder/DataFolderDescription.h"

#include <string>
#include <vector>

// One line per problem ("level0 object 2 (GameObject): field m_Nmae (string)
// is not in the engine's type tree"); empty when every field exists. A
// class outside the build cannot be checked and is a problem when it has
// fields.
std::vector<std::string> LintDataFolderDescription(const DataFolderDescription& description);
// The same for one object's fields.
std::vector<std::string> LintObjectFields(const std::string& className, const std::vector<FieldDescription>& fields);
