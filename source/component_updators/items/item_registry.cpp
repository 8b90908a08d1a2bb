/*
 * Holds the item numbers and the unlocked actions in one process-wide record. Lookups are answered
 * from memory; the disk is read by LoadUnlockedActions and written by UnlockActionItem. The entity
 * pointers are plain and not owned, so an item has to be unregistered before its entity goes away.
 */
#include "component_updators/items/item_registry.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_items.h"
#include "utils/logger/logger.h"
#include "utils/string/path_string.h"
#include "zoru/fileio/file_system.h"

#include <map>

namespace {

struct ItemRegistry
{
    std::map<int32_t, ZEF::Entity*> items;
    int32_t next_uid = 1;
    std::set<std::string> unlocked;
};

// Built on first use, so it does not depend on the start-up order of other statics.
ItemRegistry& Registry()
{
    static ItemRegistry registry;
    return registry;
}

zoru::FileSystem& Files()
{
    // The platform's file system goes first; the singleton is the fallback when there is none.
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files != nullptr ? *files : *zoru::GetFileSystemSingleton();
}

} // namespace

int32_t RegisterItemUid(ZEF::Entity* entity)
{
    const int32_t uid = Registry().next_uid++;
    Registry().items[uid] = entity;
    return uid;
}

ZEF::Entity* GetItemByUid(int32_t uid)
{
    const auto found = Registry().items.find(uid);
    return found == Registry().items.end() ? nullptr : found->second;
}

void UnregisterItemUid(int32_t uid, const ZEF::Entity* entity)
{
    const auto found = Registry().items.find(uid);
    if (found != Registry().items.end() && found->second == entity) {
        Registry().items.erase(found);
    }
}

// The live set, not a copy: loading or clearing empties it for whoever still holds the reference.
const std::set<std::string>& GetUnlockedActions()
{
    return Registry().unlocked;
}

bool IsActionUnlocked(const std::string& action_id)
{
    return Registry().unlocked.count(action_id) != 0;
}

void LoadUnlockedActions()
{
    Registry().unlocked.clear();
    for (const std::string& path : Files().GetFiles(zoru::LOCATION_WORKING_DIR, kIdentifiedItemsFolder)) {
        Registry().unlocked.insert(StripPath(path));
    }
}

bool IsPlainActionId(const std::string& action_id)
{
    // The test for ".." refuses it anywhere, so "a..b" fails too.
    return !action_id.empty() && action_id.find('/') == std::string::npos &&
           action_id.find('\\') == std::string::npos && action_id.find("..") == std::string::npos;
}

bool UnlockActionItem(ZEF::EntityManager& manager, const std::string& action_id)
{
    // Has to come before the id is joined to the folder below.
    if (!IsPlainActionId(action_id)) {
        logger_error << "UnlockItem - refused action id '" << action_id << "'\n";
        return false;
    }
    if (IsActionUnlocked(action_id)) {
        return false;
    }
    zoru::WriteStream file = Files().Write(std::string(kIdentifiedItemsFolder) + action_id,
                                           zoru::write_flags::APPEND, zoru::LOCATION_WORKING_DIR);
    if (!file.IsOpen() || !file.Close()) {
        // Known for this run all the same; the next start will not remember it.
        logger_error << "UnlockItem - could not create " << kIdentifiedItemsFolder << action_id << "\n";
    }
    // Inserted before the broadcast, so a listener that asks IsActionUnlocked already gets true.
    Registry().unlocked.insert(action_id);
    Message_ItemUnlock message;
    message.action_id = action_id;
    manager.BroadcastMessage(&message);
    return true;
}

void ClearUnlockedActions()
{
    Registry().unlocked.clear();
}
