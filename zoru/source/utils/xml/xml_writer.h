#pragma once
// kuvo::CXmlWriter prints a node tree as indented XML text, two spaces per level:
//
//     <Root a="1" b="2" >
//       content
//       <Child>
//       </Child>
//     </Root>
//
// Attributes come in name order, as `kuvo::AnyCast<std::string>` of their values; names, values and
// content are escaped with the five XML entities; an empty element gets a start and an end tag line;
// no declaration is written. A tree written this way reads back as the same tree, as long as its
// names hold no blanks, "/" or "=" and its contents do not begin or end with blanks.

#include "utils/xml/xml_file_io.h"
#include "utils/xml/xml_node.h"

#include <string>
#include <string_view>
#include <utility>

namespace kuvo {

// Where the writer's text goes; the target decides how a line ends.
class IXmlWriteTarget
{
public:
    virtual ~IXmlWriteTarget() = default;
    virtual void Write(std::string_view text) = 0;
    virtual void WriteLineEnd() = 0;
};

// Appends to a string, ending each line with `line_end`.
class CXmlStringTarget final : public IXmlWriteTarget
{
public:
    explicit CXmlStringTarget(std::string& out, std::string line_end = "\n")
        : mOut(out), mLineEnd(std::move(line_end))
    {
    }
    void Write(std::string_view text) override { mOut.append(text); }
    void WriteLineEnd() override { mOut.append(mLineEnd); }

private:
    std::string& mOut;
    std::string mLineEnd;
};

class CXmlWriter
{
public:
    int depth = 0;                         // current indentation level
    bool compact = false;                  // no indentation and no line ends at all
    bool attributes_on_own_lines = false;  // each attribute on a line of its own inside the start tag
    bool blank_line_after_end_tag = false; // an extra line end after every end tag

    // Writes the node and its subtree; the tree is left unchanged. A null node writes nothing.
    void WriteNode(const CXmlNode* node, IXmlWriteTarget& target);
    // The same into a string, each line ended by a line feed.
    void WriteNode(const CXmlNode* node, std::string& out);

private:
    void WriteElementStart(const CXmlNode& node, IXmlWriteTarget& target);
    void WriteElementEnd(const CXmlNode& node, IXmlWriteTarget& target);
    void WriteStartTag(const CXmlNode& node, IXmlWriteTarget& target);
    void WriteLine(std::string_view text, IXmlWriteTarget& target);
    void WriteIndent(int levels, IXmlWriteTarget& target) const;
    void WriteEndTag(const std::string& name, IXmlWriteTarget& target);
};

// Writes the tree to a whole file through the XML file hook, as every saver does: depth 0, indented,
// no blank lines, attributes on their own lines as asked. Lines end with CR LF (the breaks inside a
// start tag are single line feeds); with pass phrases they end with "\n" and the text is enciphered
// before it is written. False, with a logged error,
// when there is no tree or the file could not be written; the previous file then stays as it was.
bool XmlWriteFile(const CXmlNode* root, const std::string& file_name, bool attributes_on_own_lines,
                  const XmlPassPhrases* pass_phrases = nullptr);

} // namespace kuvo

// The writer as the savers call it: a fresh kuvo::CXmlWriter at depth 0, indented, without blank
// lines after end tags, attributes on their own lines as asked.
struct XmlNodeWalker
{
    static void Walk(const kuvo::CXmlNode* root, kuvo::IXmlWriteTarget& target, bool attributes_on_own_lines);
};
