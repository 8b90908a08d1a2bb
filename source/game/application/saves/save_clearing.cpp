#include "game/application/saves/save_clearing.h"

#include "game/application/saves/autosave_set.h"
#include "game/application/saves/entity_saves.h"
#include "zoru/fileio/file_system.h"

namespace {

// One per player place of the session (the four joystick slots).
constexpr int kPlayerSaveSlots = 4;

zoru::FileSystem& SaveFiles()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

void DeleteIfPresent(const std::string& path)
{
    if (SaveFiles().DoesExist(path)) {
        SaveFiles().DeleteFile(path, zoru::LOCATION_WORKING_DIR);
    }
}

} // namespace

void PurgeFolderFiles(const std::string& folder)
{
    for (const std::string& path : SaveFiles().GetFiles(zoru::LOCATION_WORKING_DIR, folder)) {
        if (path.find("magic_numbers.xml") == std::string::npos) {
            SaveFiles().DeleteFile(path, zoru::LOCATION_WORKING_DIR);
        }
    }
}

void DeleteSaveFiles()
{
    PurgeFolderFiles("??SAV/world");
    // The session's own files: one that cannot be deleted, missing ones too, is logged and passed over.
    for (const char* path : {"??SAV/player.xml", "??SAV/world_state.xml", "??SAV/player.vadiriruv",
                             "??SAV/world_state.vadiriruv"}) {
        SaveFiles().DeleteFile(path, zoru::LOCATION_WORKING_DIR);
    }
    // The other players' saves go too: a slot's save is loaded when that slot's player comes first
    // into a world, and one from the last run would bring its kit and place into the new world.
    for (int slot = 1; slot < kPlayerSaveSlots; ++slot) {
        DeleteIfPresent(PlayerSavePath(slot));
    }
    DeleteAutosaveSet();
    ClearSessionRunning();
}

void DeleteWorldAfterHungLoad()
{
    DeleteIfPresent("??SAV/world_state.vadiriruv");
    PurgeFolderFiles("??SAV/world");
}
