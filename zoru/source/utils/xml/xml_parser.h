#pragma once
// kuvo::CXmlParser: the one small, tolerant reader of every XML file of the game. It builds a tree of
// kuvo::CXmlNode from elements, attributes (quoted or bare values), text content, comments and
// declarations; what it cannot understand it logs to `logger` as
//     XML error in file(<file>) at line (<n>)<message>
// (n counts line feeds before the reading position, so the first line is 0) and reads on. A text
// that ends inside an element, a start tag, a quoted value, a comment or a declaration keeps the
// elements made so far and reports each construct left open; an element is made when its first child
// starts or when it ends, so one whose start tag was read and nothing more is not made.
//
//     kuvo::CXmlParser parser;
//     parser.Parse("data/materials.xml");
//     if (parser.root != nullptr) { ...read the tree... }
//     kuvo::CXmlNode::FreeNode(parser.root);
//
// The text is read as its bytes stand: a byte-order mark is no '<' (the text then has no root), an
// encoding the declaration names is not applied, bytes that are not UTF-8 are kept, carriage returns
// stay in content, and any "<!" construct other than a comment (a document type, a CDATA section) is
// markup passed over up to its first '>'. A quoted string is a double-quoted one, in content too (it
// gives its inner text, blanks included); an apostrophe is a character like any other. Entities and
// character references are decoded in names, attribute values and content; attribute values keep
// their blanks as written; an unknown reference stays as written. A content is the text between the
// start tag and the end tag (or the first child), with blanks trimmed at both ends and kept inside;
// text after a child element is added to its father's content; only the first element of the text is
// read, and what follows it is passed over unsaid.

#include "utils/xml/xml_file_io.h"
#include "utils/xml/xml_node.h"

#include <string>

namespace kuvo {

class CXmlParser
{
public:
    // The first element read, or null. The caller takes it over and frees it with FreeNode.
    CXmlNode* root = nullptr;
    // The element new elements are added to while parsing; null outside the root.
    CXmlNode* current = nullptr;
    // Set for an enciphered file, which Parse then deciphers before parsing; the pair must outlive
    // the call.
    const XmlPassPhrases* pass_phrases = nullptr;
    // The problems the last parse reported (each logged): 0 when the text was read whole. Records
    // that must not be taken in part (saves) refuse a tree read with errors.
    int error_count = 0;

    // Reads the whole file through the XML file hook, deciphers it when pass phrases are set and
    // parses it. A null file name, an unreadable file or unusable pass phrases return with `root`
    // untouched; an enciphered file whose check value does not match (XmlOpenEnciphered) is refused
    // the same way, with error_count 1.
    void Parse(const char* file_name);

    // Parses text held in memory (never deciphered); `file_name` only names it in error messages.
    // A zero byte ends the text.
    void ParseText(const std::string& text, const char* file_name);

    // Moves `current` to its father; a null `current` stays null.
    void MoveCurrentToFather();
    // Sets the content of `current` with CXmlNode::SetContent; nothing when `current` is null.
    void SetCurrentContent(const std::string& content);
};

} // namespace kuvo
