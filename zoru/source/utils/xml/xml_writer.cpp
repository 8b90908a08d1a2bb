/*
 * Prints a tree of nodes as indented XML text into a write target, and saves such text as a whole
 * file. The walk in WriteNode opens and closes each element through WriteElementStart and
 * WriteElementEnd, which raise and lower the shared `depth`, so the two must stay paired.
 * XmlWriteFile builds the complete text in memory through XmlNodeWalker::Walk, enciphers it when
 * pass phrases are given, and only then hands it to the file hook.
 */
#include "utils/xml/xml_writer.h"

#include "utils/logger/logger.h"
#include "utils/xml/xml_entities.h"

#include <map>
#include <vector>

namespace kuvo {

void CXmlWriter::WriteNode(const CXmlNode* node, IXmlWriteTarget& target)
{
    if (node == nullptr) {
        return;
    }
    // A list of open elements instead of recursion, so that no depth of tree can exhaust the stack.
    struct OpenElement
    {
        const CXmlNode* node;
        int next_child;
    };
    std::vector<OpenElement> open{{node, 0}};
    WriteElementStart(*node, target);
    while (!open.empty()) {
        OpenElement& top = open.back();
        if (top.next_child < top.node->GetChildCount()) {
            // The index is advanced before the push_back below, which may move the list's storage
            // and leave `top` dangling; the `continue` then fetches it afresh. For a root with one
            // child the list goes {root,0}, then {root,1},{child,0}; the child ends first, then
            // the root.
            const CXmlNode* child = top.node->GetChild(top.next_child++);
            WriteElementStart(*child, target);
            open.push_back({child, 0});
            continue;
        }
        WriteElementEnd(*top.node, target);
        open.pop_back();
    }
}

// Appends to `out`; text already there is kept.
void CXmlWriter::WriteNode(const CXmlNode* node, std::string& out)
{
    CXmlStringTarget target(out);
    WriteNode(node, target);
}

void CXmlWriter::WriteElementStart(const CXmlNode& node, IXmlWriteTarget& target)
{
    WriteStartTag(node, target);
    // Raised only after the start tag, so content and children stand one level deeper than it.
    ++depth;
    const std::string content = node.GetContent();
    if (!content.empty()) {
        WriteLine(EscapeXmlForFile(content, false), target);
    }
}

void CXmlWriter::WriteElementEnd(const CXmlNode& node, IXmlWriteTarget& target)
{
    // Lowered first, so the end tag lines up with its start tag and `depth` is back at the value
    // it had before the element.
    --depth;
    WriteEndTag(node.GetName(), target);
    if (blank_line_after_end_tag && !compact) {
        target.WriteLineEnd();
    }
}

void CXmlWriter::WriteStartTag(const CXmlNode& node, IXmlWriteTarget& target)
{
    // The map gives the name order; emplace keeps the first value if a name comes twice.
    std::map<std::string, std::string> attributes;
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        attributes.emplace(node.GetAttributeName(i), AnyCast<std::string>(node.GetAttributeValue(i)));
    }
    WriteIndent(depth, target);
    target.Write("<" + EscapeXmlForFile(node.GetName(), false));
    if (!attributes.empty()) {
        target.Write(" ");
    }
    for (const auto& [name, value] : attributes) {
        if (attributes_on_own_lines) {
            // Inside the tag, so even a compact writer breaks it, always with a single line feed: only
            // the ends of the writer's lines take the target's line end.
            target.Write("\n");
            // `depth` is still the tag's own level here, so `<=` sets attributes one step further
            // in: at depth 2 the tag has four blanks before it and an attribute six.
            for (int level = 0; level <= depth; ++level) {
                target.Write("  ");
            }
        }
        target.Write(EscapeXmlForFile(name, false) + "=\"" + EscapeXmlForFile(value, true) + "\" ");
    }
    target.Write(">");
    if (!compact) {
        target.WriteLineEnd();
    }
}

void CXmlWriter::WriteIndent(int levels, IXmlWriteTarget& target) const
{
    if (compact) {
        return;
    }
    for (int level = 0; level < levels; ++level) {
        target.Write("  ");
    }
}

void CXmlWriter::WriteLine(std::string_view text, IXmlWriteTarget& target)
{
    WriteIndent(depth, target);
    target.Write(text);
    if (!compact) {
        target.WriteLineEnd();
    }
}

void CXmlWriter::WriteEndTag(const std::string& name, IXmlWriteTarget& target)
{
    WriteLine("</" + EscapeXmlForFile(name, false) + ">", target);
}

bool XmlWriteFile(const CXmlNode* root, const std::string& file_name, bool attributes_on_own_lines,
                  const XmlPassPhrases* pass_phrases)
{
    // Walk writes nothing for a null root, so without this check an empty text would go on to the
    // file.
    if (root == nullptr) {
        logger_error << "Error! No XML tree to write to " + file_name + "\n";
        return false;
    }
    // A plain file ends its lines with CR LF; the enciphered form keeps the single line feeds.
    std::string text;
    CXmlStringTarget target(text, pass_phrases != nullptr ? "\n" : "\r\n");
    XmlNodeWalker::Walk(root, target, attributes_on_own_lines);
    if (pass_phrases != nullptr && !XmlSealEnciphered(text, *pass_phrases, file_name)) {
        return false;
    }
    if (!GetXmlFileIO().WriteWholeFile(file_name, text)) {
        logger_error << "Error! Couldn't write the file " + file_name + "\n";
        return false;
    }
    return true;
}

} // namespace kuvo

void XmlNodeWalker::Walk(const kuvo::CXmlNode* root, kuvo::IXmlWriteTarget& target,
                         bool attributes_on_own_lines)
{
    kuvo::CXmlWriter writer;
    writer.attributes_on_own_lines = attributes_on_own_lines;
    writer.WriteNode(root, target);
}
