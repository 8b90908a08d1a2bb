/*
 * Keeps two name lists per class behind one mutex, with both kinds going through the same two
 * private functions. Filling and looking up may each insert a class, so both take the lock.
 */
#include "reflection/member_name_registry.h"

#include "reflection/vector_set_functions.h"

const std::vector<std::string>& MemberNameRegistry::MemberNames(const std::string& class_name)
{
    return Find(mMemberNames, class_name);
}

const std::vector<std::string>& MemberNameRegistry::SerializedNames(const std::string& class_name)
{
    return Find(mSerializedNames, class_name);
}

void MemberNameRegistry::FillMemberNames(const std::string& class_name, const std::vector<std::string>& names)
{
    Fill(mMemberNames, class_name, names);
}

void MemberNameRegistry::FillSerializedNames(const std::string& class_name,
                                             const std::vector<std::string>& names)
{
    Fill(mSerializedNames, class_name, names);
}

const std::vector<std::string>& MemberNameRegistry::Find(NameMap& map, const std::string& class_name)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    // Even a look-up can insert, so it needs the lock too. Map nodes do not move, so the reference
    // outlasts later insertions.
    return map[class_name];
}

void MemberNameRegistry::Fill(NameMap& map, const std::string& class_name,
                              const std::vector<std::string>& names)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string>& list = map[class_name];
    // Emptiness marks a list as unfilled, so filling with no names leaves it open to a later call.
    if (!list.empty()) {
        return;
    }
    for (const std::string& name : names) {
        AddMemberName(list, name);
    }
}

MemberNameRegistry& GetComponentMemberRegistry()
{
    static MemberNameRegistry* registry = new MemberNameRegistry(); // lives to the end of the process
    return *registry;
}

MemberNameRegistry& GetConfigMemberRegistry()
{
    // A separate object, so equal class names in the two registries do not share a list.
    static MemberNameRegistry* registry = new MemberNameRegistry();
    return *registry;
}
