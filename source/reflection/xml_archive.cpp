/*
 * Walks the children of one XML element for a reader that asks for them by name. A cursor
 * remembers where the next child is expected, so requests made in document order are met without a
 * search, and other requests fall back to a scan from the first child.
 */
#include "reflection/xml_archive.h"

#include "utils/logger/logger.h"

namespace kuvo {

void CXmlArchive::WriteAttribute(const std::string& name, const CAnyValue& value)
{
    mCurrentNode->AddAttribute(name, value);
}

bool CXmlArchive::IsCursorOn(const std::string& name) const
{
    // The bounds test comes first because the cursor equals the child count once the last child is
    // taken.
    return mChildCursor >= 0 && mChildCursor < mCurrentNode->GetChildCount() &&
           mCurrentNode->GetChild(mChildCursor)->GetName() == name;
}

bool CXmlArchive::HasChild(const std::string& name) const
{
    if (IsCursorOn(name)) {
        return true;
    }
    for (int i = 0; i < mCurrentNode->GetChildCount(); ++i) {
        if (mCurrentNode->GetChild(i)->GetName() == name) {
            return true;
        }
    }
    return false;
}

CXmlNode* CXmlArchive::GetChild(const std::string& name)
{
    if (mWarnings && mChildCursor >= mCurrentNode->GetChildCount()) {
        logger << "Xml warning, ain't no childs left in the current node: " << mCurrentNode->GetName()
               << " in file: " << mFileName << " at line " << mLine << "\n";
    }
    // An absent child leaves here, before the order warning and with the cursor unmoved.
    if (!HasChild(name)) {
        return nullptr;
    }
    if (IsCursorOn(name)) {
        return mCurrentNode->GetChild(mChildCursor++);
    }
    if (mWarnings) {
        logger << "Xml warning a child node wasn't in the place it should be, order fucked up in node: "
               << mCurrentNode->GetName() << " in file: " << mFileName << " at line " << mLine << "\n";
    }
    for (int i = 0; i < mCurrentNode->GetChildCount(); ++i) {
        if (mCurrentNode->GetChild(i)->GetName() == name) {
            // With children a, b, c and cursor 0, asking for c sets the cursor to 2, so asking for
            // c again returns the same node and moves on to 3.
            mChildCursor = i;
            return mCurrentNode->GetChild(i);
        }
    }
    return nullptr;
}

} // namespace kuvo
