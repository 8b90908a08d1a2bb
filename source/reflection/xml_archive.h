#pragma once
// kuvo::CXmlArchive: the context of one XML visit of one element. Built on the stack by the code that
// visits the element, in read mode (0) or write mode (1); a nested record gets an archive of its own on
// its child element. The member visitors of xml_member.h read and write through it.
//
//     kuvo::CXmlArchive archive(node, kuvo::CXmlArchive::kRead);
//     record.XmlSerialize(&archive);

#include "utils/any/any_value.h"
#include "utils/xml/xml_node.h"

#include <string>

template <typename T> kuvo::CXmlNode* XmlCreateNode(const T& value, const std::string& name);
template <typename T> void ReadXmlNodeInto(kuvo::CXmlNode* node, T& value);

namespace kuvo {

class CXmlArchive
{
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    // An archive on node (not owned) as the system makes them: no file name, line 0, warnings off,
    // root and current node both node, cursor 0.
    CXmlArchive(CXmlNode* node, int mode) : mMode(mode), mRootNode(node), mCurrentNode(node) {}

    bool IsReading() const { return mMode == kRead; }
    bool IsWriting() const { return mMode == kWrite; }
    int GetMode() const { return mMode; }
    CXmlNode* GetNode() const { return mCurrentNode; }

    // Adds the attribute to the current node; a name already there keeps its first value.
    void WriteAttribute(const std::string& name, const CAnyValue& value);

    void SetLine(int line) { mLine = line; }
    void SetFileName(const std::string& file_name) { mFileName = file_name; }
    std::string GetFileName() const { return mFileName; }
    void SetWarnings(bool warnings) { mWarnings = warnings; }

    // Whether the current node has a child of that name; the cursor does not move.
    bool HasChild(const std::string& name) const;
    // The child of that name, or null. The cursor moves past a child found where it pointed, and
    // onto one found by search.
    CXmlNode* GetChild(const std::string& name);

    // Appends the element XmlCreateNode makes from value to the current node.
    template <typename T> void WriteChild(const T& value, const std::string& name)
    {
        if (CXmlNode* child = XmlCreateNode<T>(value, name)) {
            mCurrentNode->AddChild(child);
        }
    }
    // Reads the child of that name into value; a missing child reads nothing.
    template <typename T> void ReadChild(T& value, const std::string& name)
    {
        ReadXmlNodeInto<T>(GetChild(name), value);
    }

private:
    bool IsCursorOn(const std::string& name) const;

    std::string mFileName;
    int mLine = 0;
    bool mWarnings = false;
    int mMode = kRead;
    CXmlNode* mRootNode = nullptr;
    CXmlNode* mCurrentNode = nullptr;
    int mChildCursor = 0;
};

} // namespace kuvo
