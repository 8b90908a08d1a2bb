/*
 * Wraps the XML parser and writer so that the record templates deal only in node trees.
 */
#include "reflection/xml_file.h"

#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

namespace kuvo::impl {

CXmlNode* ParseXmlRecordFile(const std::string& file, const XmlPassPhrases* pass_phrases)
{
    CXmlParser parser;
    // Must be set before Parse, which does the reading.
    parser.pass_phrases = pass_phrases;
    parser.Parse(file.c_str());
    return parser.root;
}

bool WriteXmlRecordFile(CXmlNode* root, const std::string& file, bool attributes_on_own_lines,
                        const XmlPassPhrases* pass_phrases)
{
    const bool written = XmlWriteFile(root, file, attributes_on_own_lines, pass_phrases);
    // The tree is gone after this, so callers must not touch root again.
    CXmlNode::FreeNode(root);
    return written;
}

} // namespace kuvo::impl
