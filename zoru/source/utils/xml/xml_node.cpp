/*
 * Builds, queries and frees trees of XML elements. A node owns its children through plain
 * pointers, and both FreeNode and the destructor rely on Clear to take a subtree apart. Attributes
 * live in a map from name to position and a vector of values, which must grow and empty together.
 * No single attribute can be removed, so positions stay fixed until Clear.
 */
#include "utils/xml/xml_node.h"

#include "utils/kuvo_assert.h"
#include "utils/xml/xml_entities.h"

namespace kuvo {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string TrimBlanks(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    // A text of blanks only leaves `begin` equal to `end` and gives "".
    return text.substr(begin, end - begin);
}

} // namespace

CXmlNode* CXmlNode::CreateNewNode()
{
    return new CXmlNode();
}

void CXmlNode::FreeNode(CXmlNode* node)
{
    if (node == nullptr) {
        return;
    }
    node->Clear();
    delete node;
}

CXmlNode::~CXmlNode()
{
    Clear();
}

void CXmlNode::SetName(const std::string& name)
{
    mName = TrimBlanks(name);
}

void CXmlNode::SetContent(const std::string& content)
{
    mContent = DecodeXmlEntities(content);
}

void CXmlNode::AddChild(CXmlNode* child)
{
    child->SetFather(this);
    mChildren.push_back(child);
}

CXmlNode* CXmlNode::GetChild(int i) const
{
    KUVO_ASSERT(i >= 0 && i < GetChildCount());
    return mChildren[static_cast<std::size_t>(i)];
}

bool CXmlNode::HasAttribute(const std::string& name) const
{
    return mAttributeIndex.count(name) != 0;
}

void CXmlNode::AddAttribute(const std::string& name, const CAnyValue& value)
{
    // The count is read before the value is pushed, so it is the new value's position: a third
    // attribute gets 2. A duplicate name changes neither container.
    if (!mAttributeIndex.emplace(name, GetAttributeCount()).second) {
        return;
    }
    mAttributeValues.push_back(value);
}

const CAnyValue& CXmlNode::GetAttribute(const std::string& name) const
{
    // Static, so that the returned reference stays valid after the call.
    static const CAnyValue kNoValue;
    const auto found = mAttributeIndex.find(name);
    if (found == mAttributeIndex.end()) {
        return kNoValue;
    }
    return mAttributeValues[static_cast<std::size_t>(found->second)];
}

std::string CXmlNode::GetAttributeName(int i) const
{
    // The map is ordered by name, so finding a position means walking it.
    for (const auto& [name, position] : mAttributeIndex) {
        if (position == i) {
            return name;
        }
    }
    return {};
}

const CAnyValue& CXmlNode::GetAttributeValue(int i) const
{
    KUVO_ASSERT(i >= 0 && i < GetAttributeCount());
    return mAttributeValues[static_cast<std::size_t>(i)];
}

void CXmlNode::Clear()
{
    // Freed with an explicit list rather than by recursion, so that no depth of tree can exhaust
    // the stack.
    std::vector<CXmlNode*> doomed = std::move(mChildren);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    mChildren.clear();
    while (!doomed.empty()) {
        CXmlNode* node = doomed.back();
        doomed.pop_back();
        doomed.insert(doomed.end(), node->mChildren.begin(), node->mChildren.end());
        // The children are now in `doomed`. Left here as well, they would be deleted by this
        // node's destructor, which calls Clear, and then a second time by the loop.
        node->mChildren.clear();
        delete node;
    }
    mFather = nullptr;
    mName.clear();
    mContent.clear();
    mAttributeValues.clear();
    mAttributeIndex.clear();
}

} // namespace kuvo
