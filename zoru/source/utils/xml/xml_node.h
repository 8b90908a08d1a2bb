#pragma once
// kuvo::CXmlNode: one XML element in memory: a name, a text content, attributes held as
// kuvo::CAnyValue under unique names, child elements in order and a link to the father element.
// Every loader and saver works on trees of these. Nodes come from a pool of 5000-slot chunks, since
// one is made for every element of every file read; the pool may be used from any thread, but a
// tree belongs to the thread that builds or reads it.
//
//     kuvo::CXmlNode* root = kuvo::CXmlNode::CreateNewNode();
//     root->SetName("Entity");
//     root->AddAttribute("name", std::string("worm"));
//     kuvo::CXmlNode* child = kuvo::CXmlNode::CreateNewNode();
//     child->SetName("Transform");
//     root->AddChild(child);                // root now owns child
//     kuvo::CXmlNode::FreeNode(root);       // frees the whole tree

#include "utils/any/any_value.h"
#include "utils/xml/memory_pool.h"

#include <map>
#include <string>
#include <vector>

namespace kuvo {

class CXmlNode : public CMemoryPoolObject<CXmlNode, 5000>
{
public:
    // A new empty node from the pool (pool memory); null when no memory could be had. The caller
    // frees it with FreeNode or hands it to a father with AddChild.
    static CXmlNode* CreateNewNode();
    // Frees the node and its whole subtree back to the pool; null is allowed.
    static void FreeNode(CXmlNode* node);

    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    std::string GetName() const { return mName; }
    // Stores the name without leading and trailing spaces, tabs, carriage returns and line feeds.
    void SetName(const std::string& name);

    std::string GetContent() const { return mContent; }
    // Stores the text with the five XML entities decoded (see DecodeXmlEntities).
    void SetContent(const std::string& content);

    CXmlNode* GetFather() const { return mFather; }
    // Sets the back link only; the father's child list is left alone.
    void SetFather(CXmlNode* father) { mFather = father; }

    // Sets the child's father to this node and appends it; this node then owns it. A child must not
    // be added twice or to two fathers.
    void AddChild(CXmlNode* child);
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    // The i-th child in insertion order; i must lie in [0, GetChildCount()).
    CXmlNode* GetChild(int i) const;

    bool HasAttribute(const std::string& name) const;
    // Adds a copy of the value under the name; when the name is present already the first value stays.
    void AddAttribute(const std::string& name, const CAnyValue& value);
    // The value stored under the name; an empty value when the node has no such attribute.
    const CAnyValue& GetAttribute(const std::string& name) const;
    int GetAttributeCount() const { return static_cast<int>(mAttributeValues.size()); }
    // The name of the attribute added i-th; "" when no attribute has that position.
    std::string GetAttributeName(int i) const;
    // The value of the attribute added i-th; i must lie in [0, GetAttributeCount()).
    const CAnyValue& GetAttributeValue(int i) const;

    // Frees every child, clears the father link, the name, the content and the attributes.
    void Clear();

private:
    CXmlNode() = default;
    ~CXmlNode() override;

    CXmlNode* mFather = nullptr; // not owning
    std::string mName;
    std::string mContent;
    std::vector<CXmlNode*> mChildren;           // owning
    std::vector<CAnyValue> mAttributeValues;    // in insertion order
    std::map<std::string, int> mAttributeIndex; // name -> position in mAttributeValues
};

} // namespace kuvo
