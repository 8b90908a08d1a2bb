/*
 * Unlocks an action id in a fixed order: check the id, write its marker file, remember it in the
 * shared set, broadcast the message. The set and the message thus follow only a marker that was
 * opened and closed without failure.
 */
#include "component_updators/damage/item_unlock.h"

#include "component_framework/entity_manager.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_items.h"
#include "gameplay_utils/damage_context.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

std::unordered_set<std::string>& IdentifiedItemIds()
{
    static std::unordered_set<std::string> ids;
    return ids;
}

bool IsPlainItemId(const std::string& id)
{
    // Two dots are refused anywhere in the id, so "a..b" fails as well as "..".
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id.find("..") == std::string::npos;
}

bool UnlockItemAction(const std::string& id)
{
    if (!IsPlainItemId(id)) {
        logger_error << "UnlockItemAction - refused id '" << id << "'\n";
        return false;
    }
    if (IdentifiedItemIds().count(id) != 0) {
        return false;
    }
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    // The platform's file system is preferred; the singleton serves when there is none.
    if (!files) {
        files = zoru::GetFileSystemSingleton();
    }
    // Append mode keeps the contents of a marker that already exists but is not in the set.
    zoru::WriteStream marker =
        files->Write(kIdentifiedItemsFolder + id, zoru::write_flags::APPEND, zoru::LOCATION_WORKING_DIR);
    if (!marker.IsOpen() || !marker.Close()) {
        // Not remembered: an unlock the disk does not hold would be lost at the next start.
        logger_error << "UnlockItemAction - could not create " << kIdentifiedItemsFolder << id << "\n";
        return false;
    }
    IdentifiedItemIds().insert(id);
    Message_ItemUnlock message;
    message.action_id = id;
    DamageEntities()->BroadcastMessage(&message);
    return true;
}
