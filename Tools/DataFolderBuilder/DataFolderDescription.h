#pragma once
// The text description of a game data folder, read from JSON: boot.config
// keys, app.info, each serialized file with its objects (only the fields a
// test cares about, each with its stored type name), external references,
// and what goes into MonoBleedingEdge/ and Managed/. The text is untrusted:
// every malformed or unsafe part is refused with a message, before anything
// is written.
//
// {
//   "bootConfig": { "force-gfx-direct": "1" },
//   "appInfo": { "company": "...", "product": "..." },
//   "monoRuntime": true,
//   "managed": { "systemAssemblies": true, "assemblies": [ "OzmarEngine.dll", "../x/Game.dll" ] },
//   "files": [ { "path": "level0", "headerVersion": 21, "targetPlatform": 24, "versionText": "...",
//       "externals": [ { "path": "sharedassets0.assets", "guid": "<32 hex digits>", "kind": 0 } ],
//       "scriptTypes": [ { "fileIndex": 0, "localId": 5 } ],
//       "objects": [ { "localId": 1, "class": "GameObject", "classID": 1, "byteSize": 3, "scriptTypeIndex": 0,
//           "fields": [ { "name": "m_Name", "type": "string", "value": "Camera" } ] } ] } ]
// }
//
// "classID" is needed for a class outside the build; "headerVersion" and
// "byteSize" break a file on purpose. A field is a number or bool (its
// stored type name: "int", "UInt8", "float", ...), "string", "PPtr<T>" with
// { "fileID", "pathID" }, a struct with "fields" (members take their value
// from the struct's value object, else their own "value"), or an array
// ("vector", "map", ...) with an "element" layout and an array "value";
// "align": true pads the stream to 4 after the field.

#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/BaseClasses/IPersistentManager.h"

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

// One type-tree node together with the value its bytes carry. Structs and
// references have members, arrays an element layout and their elements.
struct FieldDescription
{
    enum Kind
    {
        kSigned,
        kUnsigned,
        kFloat,
        kDouble,
        kBool,
        kString,
        kStruct,
        kArray,
    };

    std::string name;
    std::string type; // the stored type name, "int", "string", "PPtr<Mesh>", "vector", ...
    Kind kind = kStruct;
    int byteSize = -1; // of a number or bool; -1 for the others
    bool align = false; // the stream is padded to 4 bytes after the field
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    double floatValue = 0;
    bool boolValue = false;
    std::string text;
    std::vector<FieldDescription> members; // kStruct
    std::vector<FieldDescription> element; // kArray: the element's layout, one entry (its values unused)
    std::vector<FieldDescription> elements; // kArray: the stored elements
};

struct ObjectDescription
{
    int64_t localIdentifier = 0;
    std::string className;
    int32_t classID = 0;
    std::vector<FieldDescription> fields;
    // A stored byte size that disagrees with the data, for broken files.
    bool overrideByteSize = false;
    uint32_t byteSize = 0;
    // Index into the file's script types, -1 for none.
    int16_t scriptTypeIndex = -1;
    // The stored layout's version (the type tree root's), for classes whose
    // readers still take older layouts.
    int16_t version = 1;
};

struct SerializedFileDescription
{
    std::string path; // relative to the data folder
    std::string versionText = "0.1.0";
    int32_t targetPlatform = 24;
    // A header version other than the written layout's 20, for broken files.
    bool overrideHeaderVersion = false;
    uint32_t headerVersion = 20;
    std::vector<ObjectDescription> objects; // as described; written sorted
    std::vector<FileIdentifier> externals;
    std::vector<LocalSerializedObjectIdentifier> scriptTypes;
};

struct DataFolderDescription
{
    bool hasBootConfig = false;
    std::vector<std::pair<std::string, std::string> > bootConfig; // in order
    bool hasAppInfo = false;
    std::string company;
    std::string product;
    std::vector<SerializedFileDescription> files;
    // MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so and MonoBleedingEdge/etc/mono.
    bool placeMonoRuntime = false;
    // mscorlib.dll, System.dll and System.Core.dll of the system's profile.
    bool placeSystemAssemblies = false;
    // Files copied into Managed/ under their own names: a bare name is one
    // of the engine's built assemblies, a path is taken relative to the
    // description's folder.
    std::vector<std::string> assemblies;
    std::string descriptionFolder; // where relative assembly paths start
};

// Parses the JSON text. False with a message (naming the line and column of
// a syntax error, or the member that is wrong) when it is refused.
bool ParseDataFolderDescription(const std::string& text, DataFolderDescription& out, std::string& error);
// Reads and parses the file; relative assembly paths start at its folder.
bool ReadDataFolderDescription(const std::string& path, DataFolderDescription& out, std::string& error);

// A path the builder may write below its output folder: relative, not
// empty, no "." or ".." component, no empty component, no backslash.
bool IsSafeDataFolderPath(const std::string& path);
