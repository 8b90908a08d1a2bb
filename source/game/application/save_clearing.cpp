/*
 * Deletes saved games from the save folder, either the whole save with its autosave set or just
 * the world.
 */
#include "game/application/save_clearing.h"

#include "game/application/autosave_set.h"
#include "zoru/fileio/file_system.h"

namespace {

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
        // A path containing this name is spared, so the tunables survive a purge.
        if (path.find("magic_numbers.xml") == std::string::npos) {
            SaveFiles().DeleteFile(path, zoru::LOCATION_WORKING_DIR);
        }
    }
}

void DeleteSaveFiles()
{
    PurgeFolderFiles("??SAV/world");
    for (const char* path : {"??SAV/player.xml", "??SAV/world_state.xml", "??SAV/player.vadiriruv",
                             "??SAV/world_state.vadiriruv"}) {
        DeleteIfPresent(path);
    }
    // Left in place, the set and the running marker would let the next start offer the deleted
    // game again.
    DeleteAutosaveSet();
    ClearSessionRunning();
}

// Player files and the autosave set are kept.
void DeleteWorldAfterHungLoad()
{
    DeleteIfPresent("??SAV/world_state.vadiriruv");
    PurgeFolderFiles("??SAV/world");
}
