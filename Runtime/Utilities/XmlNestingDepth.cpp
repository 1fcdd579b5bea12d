#include "Runtime/Utilities/XmlNestingDepth.h"

#include <string>
#include <vector>
#include <tinyxml.h>

// The walk follows the library's own parser step by step: the element tag
// and content loops are written out here without recursion, and every other
// kind of node (declaration, comment, CDATA, text, unknown) and every
// attribute is read by the library's own node parser, so that both agree on
// where each node ends. Wherever the library would stop with an error the
// walk stops too: the library never nests deeper than where it stopped.
namespace
{
    // Opens the parser's protected lexing helpers.
    class TinyXmlLexing : public TiXmlBase
    {
    public:
        using TiXmlBase::IsAlpha;
        using TiXmlBase::ReadName;
        using TiXmlBase::SkipWhiteSpace;
        using TiXmlBase::StringEqual;
    };

    enum NodeKind { kNoNode, kDeclarationNode, kCommentNode, kCDataNode, kUnknownNode, kElementNode };

    // As the library's node identification; p is past any white space.
    NodeKind Identify(const char* p, TiXmlEncoding encoding)
    {
        if (p == nullptr || *p != '<')
            return kNoNode;
        if (TinyXmlLexing::StringEqual(p, "<?xml", true, encoding))
            return kDeclarationNode;
        if (TinyXmlLexing::StringEqual(p, "<!--", false, encoding))
            return kCommentNode;
        if (TinyXmlLexing::StringEqual(p, "<![CDATA[", false, encoding))
            return kCDataNode;
        if (TinyXmlLexing::StringEqual(p, "<!", false, encoding))
            return kUnknownNode;
        if (TinyXmlLexing::IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_')
            return kElementNode;
        return kUnknownNode;
    }

    // Every kind but an element, read by the library; null on its errors.
    const char* ParseLeafNode(NodeKind kind, const char* p, TiXmlEncoding encoding, TiXmlEncoding* declaredEncoding)
    {
        switch (kind)
        {
            case kDeclarationNode:
            {
                TiXmlDeclaration declaration;
                p = declaration.Parse(p, nullptr, encoding);
                if (declaredEncoding != nullptr)
                {
                    const char* name = declaration.Encoding();
                    const bool utf8 = *name == '\0' || TinyXmlLexing::StringEqual(name, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
                        TinyXmlLexing::StringEqual(name, "UTF8", true, TIXML_ENCODING_UNKNOWN);
                    *declaredEncoding = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
                }
                return p;
            }
            case kCommentNode:
            {
                TiXmlComment comment;
                return comment.Parse(p, nullptr, encoding);
            }
            case kCDataNode:
            {
                TiXmlText text("");
                text.SetCDATA(true);
                return text.Parse(p, nullptr, encoding);
            }
            default:
            {
                TiXmlUnknown unknown;
                return unknown.Parse(p, nullptr, encoding);
            }
        }
    }

    // The start tag of an element from its "<": the attributes are read by
    // the library. Sets opened when the tag ends with ">" (not "/>") and
    // returns the position after the tag; null on an error.
    const char* ParseStartTag(const char* p, TiXmlEncoding encoding, std::string& name, bool& opened)
    {
        opened = false;
        p = TinyXmlLexing::SkipWhiteSpace(p + 1, encoding);
        p = TinyXmlLexing::ReadName(p, &name, encoding);
        while (p != nullptr && *p != '\0')
        {
            p = TinyXmlLexing::SkipWhiteSpace(p, encoding);
            if (p == nullptr || *p == '\0')
                return nullptr;
            if (*p == '/')
                return p[1] == '>' ? p + 2 : nullptr;
            if (*p == '>')
            {
                opened = true;
                return p + 1;
            }
            TiXmlAttribute attribute;
            p = attribute.Parse(p, nullptr, encoding);
        }
        return nullptr;
    }
}

bool IsXmlNestingWithin(const char* text, int maxDepth)
{
    if (text == nullptr || *text == '\0')
        return true;
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        encoding = TIXML_ENCODING_UTF8;

    // Names of the open elements, innermost last: each needs its own end tag.
    std::vector<std::string> open;
    const char* p = TinyXmlLexing::SkipWhiteSpace(text, encoding);
    // Inside an element the library keeps the white space before a text.
    const char* beforeWhiteSpace = text;
    while (p != nullptr && *p != '\0')
    {
        if (!open.empty() && *p != '<')
        {
            TiXmlText textNode("");
            p = textNode.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : beforeWhiteSpace, nullptr, encoding);
        }
        else if (!open.empty() && TinyXmlLexing::StringEqual(p, "</", false, encoding))
        {
            const std::string endTag = "</" + open.back();
            if (!TinyXmlLexing::StringEqual(p, endTag.c_str(), false, encoding))
                return true;
            p = TinyXmlLexing::SkipWhiteSpace(p + endTag.size(), encoding);
            if (p == nullptr || *p != '>')
                return true;
            ++p;
            open.pop_back();
        }
        else
        {
            const NodeKind kind = Identify(p, encoding);
            if (kind == kNoNode)
                return true;
            if (kind == kElementNode)
            {
                std::string name;
                bool opened = false;
                p = ParseStartTag(p, encoding, name, opened);
                if (opened)
                {
                    if (int(open.size()) >= maxDepth)
                        return false;
                    open.push_back(name);
                }
            }
            else
            {
                // Only a declaration at the top, in a document without a
                // byte-order mark, decides the encoding of the rest.
                TiXmlEncoding declared = encoding;
                const bool decides = kind == kDeclarationNode && open.empty() && encoding == TIXML_ENCODING_UNKNOWN;
                p = ParseLeafNode(kind, p, encoding, decides ? &declared : nullptr);
                encoding = declared;
            }
        }
        beforeWhiteSpace = p;
        p = TinyXmlLexing::SkipWhiteSpace(p, encoding);
    }
    return true;
}
