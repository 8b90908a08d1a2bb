// libFuzzer entry for the XML parser: any bytes are parsed; a tree that the writer can express is
// written back, parsed again and must come back the same. Built and run by scripts/fuzz-xml.sh, not
// by the normal build.

#include "utils/logger/logger.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Names the writer prints as one word that reads back as a name: no blanks, "/" or "=", and not
// starting like a comment, declaration or processing instruction.
bool IsWordName(const std::string& name)
{
    if (name.empty() || name[0] == '!' || name[0] == '?') {
        return false;
    }
    for (const char c : name) {
        if (IsBlank(c) || c == '/' || c == '=') {
            return false;
        }
    }
    return true;
}

// Parsed trees can hold what the writer cannot carry (names with blanks, content with blanks at its
// ends); those are left out of the round-trip check. Every byte a parsed tree can hold is carried (a
// zero byte, the one the writer replaces, ends the text and so never reaches a tree).
bool IsWritable(const kuvo::CXmlNode& node)
{
    const std::string content = node.GetContent();
    const bool padded = !content.empty() && (IsBlank(content.front()) || IsBlank(content.back()));
    if (padded || !IsWordName(node.GetName())) {
        return false;
    }
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        if (!IsWordName(node.GetAttributeName(i))) {
            return false;
        }
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (!IsWritable(*node.GetChild(i))) {
            return false;
        }
    }
    return true;
}

bool AreSame(const kuvo::CXmlNode& a, const kuvo::CXmlNode& b)
{
    if (a.GetName() != b.GetName() || a.GetContent() != b.GetContent() ||
        a.GetAttributeCount() != b.GetAttributeCount() || a.GetChildCount() != b.GetChildCount()) {
        return false;
    }
    for (int i = 0; i < a.GetAttributeCount(); ++i) {
        const std::string value_a = kuvo::AnyCast<std::string>(a.GetAttributeValue(i));
        const std::string value_b = kuvo::AnyCast<std::string>(b.GetAttributeValue(i));
        if (a.GetAttributeName(i) != b.GetAttributeName(i) || value_a != value_b) {
            return false;
        }
    }
    for (int i = 0; i < a.GetChildCount(); ++i) {
        if (!AreSame(*a.GetChild(i), *b.GetChild(i))) {
            return false;
        }
    }
    return true;
}

void CheckRoundTrip(const kuvo::CXmlNode& tree, bool attributes_on_own_lines)
{
    std::string text;
    kuvo::CXmlWriter writer;
    writer.attributes_on_own_lines = attributes_on_own_lines;
    writer.WriteNode(&tree, text);
    kuvo::CXmlParser again;
    again.ParseText(text, "written.xml");
    const bool same = again.root != nullptr && AreSame(tree, *again.root);
    kuvo::CXmlNode::FreeNode(again.root);
    if (!same) {
        std::fprintf(stderr, "Written tree reads back differently:\n%s\n", text.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Logger::SetFileName("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kuvo::CXmlParser parser;
    parser.ParseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    if (parser.root != nullptr && IsWritable(*parser.root)) {
        CheckRoundTrip(*parser.root, size % 2 == 1);
    }
    kuvo::CXmlNode::FreeNode(parser.root);
    return 0;
}
