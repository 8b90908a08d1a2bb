#pragma once
// TagManager: translates tag names into bits of 64-bit masks. Bits are given out in the order names are
// first used in a run, at most 64 per manager; names are never removed. Two process-wide instances
// exist: "EntityTagManager" and "ComponentTagManager" (the two accessors below). Files store tag
// names, never bits. No locks: one thread at a time, like the entity manager.

#include <cstdint>
#include <string>
#include <vector>

class TagManager
{
public:
    static constexpr uint32_t kMaxTagCount = 64;

    explicit TagManager(const std::string& name);

    // The name's bit, adding the name when new; 0 for an empty name or one beyond the 64th.
    uint64_t GetTag(const std::string& tag);
    // The name's bit, 0 when unknown or beyond the 64th; never adds.
    uint64_t FindTag(const std::string& tag) const;
    // The name's index, -1 when unknown; never adds.
    int32_t GetTagIndex(const std::string& tag) const;
    // The names of the set bits in index order, joined by ",".
    std::string MaskToString(uint64_t mask) const;
    // Whether the name has a bit and every bit of it is set in mask; never adds.
    bool HasTag(uint64_t mask, const std::string& tag) const;

    const std::vector<std::string>& GetTagNames() const { return mTagNames; }
    const std::string& GetName() const { return mName; }

private:
    static uint64_t MaskOfIndex(std::size_t index) { return index < 64 ? uint64_t{1} << index : 0; }

    std::vector<std::string> mTagNames;
    uint32_t mMaxTagCount = kMaxTagCount;
    std::string mName;
};

// The two process-wide tag managers, made on first use; they live until the program ends.
TagManager* GetComponentTagManager();
TagManager* GetEntityTagManager();

// Calls function on each comma-separated name of text, in order, skipping empty pieces.
template <typename F> void ForEachTagName(const std::string& text, F&& function)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            function(text.substr(start, end - start));
        }
        start = end + 1;
    }
}
