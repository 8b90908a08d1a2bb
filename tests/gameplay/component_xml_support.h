#pragma once
// Support of the component declaration tests: the registration check, and XML round trips of single
// components (write into a fresh node, read back, look at one attribute).

#include "component_framework/component.h"
#include "component_framework/component_registry.h"
#include "reflection/xml_archive.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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

// Each type is made by name, carries that name and lists exactly these saved members, in order.
template <typename Cases> void ExpectRegisteredWithSavedMembers(const Cases& cases)
{
    for (const auto& [name, members] : cases) {
        std::unique_ptr<ZEF::Component> component(CreateComponentByName(name));
        ASSERT_NE(component, nullptr) << name;
        EXPECT_STREQ(component->GetTypeName(), name);
        component->RegisterMemberNames();
        EXPECT_EQ(component->GetSerializedMemberNames(), std::vector<std::string>(members)) << name;
    }
}
