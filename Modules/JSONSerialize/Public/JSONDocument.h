#pragma once
// The in-memory form of a JSON document: RapidJSON's DOM over UTF-8 in the
// engine's own namespace, every node, member array and copied string from
// JSONAllocator. Every file that uses RapidJSON includes it through here, so
// that all of them see the same namespace.

#include "Modules/JSONSerialize/Public/JSONAllocator.h"

#define RAPIDJSON_NAMESPACE Ozmar::rapidjson
#define RAPIDJSON_NAMESPACE_BEGIN \
    namespace Ozmar \
    { \
    namespace rapidjson \
    {
#define RAPIDJSON_NAMESPACE_END \
    } \
    }

#include <rapidjson/document.h>
#include <rapidjson/writer.h>

typedef Ozmar::rapidjson::GenericValue<Ozmar::rapidjson::UTF8<>, JSONAllocator> JSONValue;
typedef Ozmar::rapidjson::GenericDocument<Ozmar::rapidjson::UTF8<>, JSONAllocator, JSONAllocator> JSONDocument;
