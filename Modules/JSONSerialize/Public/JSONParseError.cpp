#include "Modules/JSONSerialize/Public/JSONParseError.h"

namespace
{
    // Indexed by the parser's error code; code 0 (no error) has no text.
    const char* const kParseErrorMessages[] = {
        nullptr,
        "The document is empty.",
        "The document root must not follow by other values.",
        "Invalid value.",
        "Missing a name for object member.",
        "Missing a colon after a name of object member.",
        "Missing a comma or '}' after an object member.",
        "Missing a comma or ']' after an array element.",
        "Incorrect hex digit after \\u escape in string.",
        "The surrogate pair in string is invalid.",
        "Invalid escape character in string.",
        "Missing a closing quotation mark in string.",
        "Invalid encoding in string.",
        "Number too big to be stored in double.",
        "Miss fraction part in number.",
        "Miss exponent in number.",
        "Terminate parsing due to Handler error.",
        "Unspecific syntax error.",
    };
    const int kParseErrorMessageCount = static_cast<int>(sizeof(kParseErrorMessages) / sizeof(kParseErrorMessages[0]));
}

const char* GetJSONParseErrorMessage(int code)
{
    if (code <= 0 || code >= kParseErrorMessageCount)
        return "Unknown error.";
    return kParseErrorMessages[code];
}
