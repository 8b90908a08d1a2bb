/*
 * Parses XML text into a node tree that frees itself, and looks up children and attributes in it.
 * Nodes returned by FindChild still belong to the XmlTree and must not outlive it.
 */
#pragma once
// A parsed XML text held for one test.

#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"

#include <memory>
#include <string>

struct FreeXmlNode
{
    void operator()(kuvo::CXmlNode* node) const { kuvo::CXmlNode::FreeNode(node); }
};
using XmlTree = std::unique_ptr<kuvo::CXmlNode, FreeXmlNode>;

inline XmlTree ParseXmlText(const std::string& text)
{
    kuvo::CXmlParser parser;
    parser.ParseText(text, "test");
    return XmlTree(parser.root);
}

// The first child of that name, or null.
inline kuvo::CXmlNode* FindChild(const kuvo::CXmlNode* node, const std::string& name)
{
    // A null node gives null, so lookups can be nested.
    for (int i = 0; node != nullptr && i < node->GetChildCount(); ++i) {
        if (node->GetChild(i)->GetName() == name) {
            return node->GetChild(i);
        }
    }
    return nullptr;
}

inline std::string AttributeText(const kuvo::CXmlNode* node, const std::string& name)
{
    // Unlike in FindChild, the node must not be null.
    return node->GetAttribute(name).ToString();
}
