#pragma once
// The texts of the JSON parser's error codes, as the engine reports them.

// "Unknown error." for a code outside the table (0 included).
const char* GetJSONParseErrorMessage(int code);
