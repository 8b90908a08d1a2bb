#pragma once
// The member-name lists of the reflected classes: per class name, all member names and the saved
// member names, both in declaration order. One registry serves the components, one the other records.
//
// Records register themselves in their constructor, and worker threads construct records while they
// load, so the maps are locked. A list is filled once and never changes afterwards, so the reference
// handed out can be read without the lock.

#include <map>
#include <mutex>
#include <string>
#include <vector>

class MemberNameRegistry
{
public:
    // The class's list, an empty one inserted for a class not seen before.
    const std::vector<std::string>& MemberNames(const std::string& class_name);
    const std::vector<std::string>& SerializedNames(const std::string& class_name);

    // Fills the class's list with names (each once) when it is still empty; else leaves it alone.
    void FillMemberNames(const std::string& class_name, const std::vector<std::string>& names);
    void FillSerializedNames(const std::string& class_name, const std::vector<std::string>& names);

private:
    using NameMap = std::map<std::string, std::vector<std::string>>;
    const std::vector<std::string>& Find(NameMap& map, const std::string& class_name);
    void Fill(NameMap& map, const std::string& class_name, const std::vector<std::string>& names);

    std::mutex mMutex;
    NameMap mMemberNames;
    NameMap mSerializedNames;
};

MemberNameRegistry& GetComponentMemberRegistry();
MemberNameRegistry& GetConfigMemberRegistry();
