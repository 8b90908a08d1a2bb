/*
 * Converts colour attributes to and from hexadecimal text and searches a node's direct children by
 * name.
 */
#include "game_utils/actionscript/record_xml.h"

namespace as {

void XmlColorAttribute(XmlRecordArchive& archive, std::uint32_t& color, const char* name)
{
    std::string text = ColorToHexText(color);
    if (archive.IsWriting()) {
        archive.GetNode()->AddAttribute(name, kuvo::CAnyValue(text));
    } else if (archive.IsReading() && archive.GetNode()->HasAttribute(name)) {
        text = archive.GetNode()->GetAttribute(name).ToString();
    }
    // Runs in every mode: when writing, or when the attribute is absent, it parses the text just
    // made from the colour itself, so the two conversions must mirror each other.
    color = HexTextToColor(text);
}

const kuvo::CXmlNode* FindChildElement(const kuvo::CXmlNode* node, const std::string& name)
{
    if (node == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (node->GetChild(i)->GetName() == name) {
            return node->GetChild(i);
        }
    }
    return nullptr;
}

} // namespace as
