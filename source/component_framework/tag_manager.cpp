/*
 * Gives each tag name a bit by its place in mTagNames; GetTag adds unknown names, while the other
 * lookups only search.
 */
#include "component_framework/tag_manager.h"

#include "utils/logger/logger.h"

TagManager::TagManager(const std::string& name) : mName(name) {}

uint64_t TagManager::GetTag(const std::string& tag)
{
    if (tag.empty()) {
        return 0;
    }
    const int32_t index = GetTagIndex(tag);
    if (index >= 0) {
        // Index 3 gives the mask 8; an index of 64 or more gives 0.
        return MaskOfIndex(static_cast<std::size_t>(index));
    }
    if (mTagNames.size() >= mMaxTagCount) {
        logger_error << "Error! " << mName << " - Exceeded max tag count of " << mMaxTagCount << "\n";
    }
    // A name past the limit is stored too, so asking for it again finds it, returns 0 and logs no
    // second error.
    mTagNames.push_back(tag);
    return MaskOfIndex(mTagNames.size() - 1);
}

uint64_t TagManager::FindTag(const std::string& tag) const
{
    const int32_t index = GetTagIndex(tag);
    return index < 0 ? 0 : MaskOfIndex(static_cast<std::size_t>(index));
}

int32_t TagManager::GetTagIndex(const std::string& tag) const
{
    for (std::size_t i = 0; i < mTagNames.size(); ++i) {
        if (mTagNames[i] == tag) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

std::string TagManager::MaskToString(uint64_t mask) const
{
    std::string text;
    // Names from index 64 on own no bit, so the walk stops there.
    for (std::size_t i = 0; i < mTagNames.size() && i < 64; ++i) {
        if ((mask & MaskOfIndex(i)) == 0) {
            continue;
        }
        if (!text.empty()) {
            text += ",";
        }
        text += mTagNames[i];
    }
    return text;
}

bool TagManager::HasTag(uint64_t mask, const std::string& tag) const
{
    const uint64_t bit = FindTag(tag);
    // Without the test for 0 an unknown name would count as present, since mask & 0 equals 0.
    return bit != 0 && (mask & bit) == bit;
}

TagManager* GetComponentTagManager()
{
    static TagManager* manager = new TagManager("ComponentTagManager"); // lives until the program ends
    return manager;
}

TagManager* GetEntityTagManager()
{
    static TagManager* manager = new TagManager("EntityTagManager"); // lives until the program ends
    return manager;
}
