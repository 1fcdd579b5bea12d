#pragma once
// Internal to the preference store. The XML library parses nested elements
// by recursion, so a document nested deeply enough exhausts the stack. This
// walks the document the way the library's parser does, without recursion,
// to measure the nesting before the library sees it.

// True when the library, parsing the text, would never hold more than
// maxDepth elements open at once (also when it would stop at an error
// first); false as soon as the walk opens one more.
bool IsXmlNestingWithin(const char* text, int maxDepth);
