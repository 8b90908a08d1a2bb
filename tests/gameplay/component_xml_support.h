#pragma once
// XML round trips of single components for the declaration tests: write a component into a fresh node,
// read it back, look at one attribute.

#include "component_framework/component.h"
#include "reflection/xml_archive.h"

#include <memory>
#include <string>

struct NodeFree
{
    void operator()(kuvo::CXmlNode* node) const { kuvo::CXmlNode::FreeNode(node); }
};
using NodePtr = std::unique_ptr<kuvo::CXmlNode, NodeFree>;

inline NodePtr WriteXml(ZEF::Component& component)
{
    NodePtr node(kuvo::CXmlNode::CreateNewNode());
    kuvo::CXmlArchive writer(node.get(), kuvo::CXmlArchive::kWrite);
    component.XmlSerialize(&writer);
    return node;
}

inline void ReadXml(ZEF::Component& component, kuvo::CXmlNode* node)
{
    kuvo::CXmlArchive reader(node, kuvo::CXmlArchive::kRead);
    reader.SetFileName("entity.xml");
    component.XmlSerialize(&reader);
}

// The attribute's text, or "<absent>".
inline std::string Attribute(const NodePtr& node, const std::string& name)
{
    return node->HasAttribute(name) ? node->GetAttribute(name).ToString() : "<absent>";
}
