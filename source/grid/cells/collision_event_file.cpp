/*
 * Fills a collision table from a text file once, under a lock, and owns the process's shared
 * table.
 */
#include "grid/cells/collision_event_table.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <mutex>

namespace {

// Materials load on worker threads: the first lookups may race to fill the table.
std::mutex sLoadMutex;

} // namespace

void CollisionEventTable::LoadFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(sLoadMutex);
    // Tested under the lock, so a thread that waited finds the table filled.
    if (path.empty() || IsLoaded()) {
        return;
    }
    zoru::FileSystem* platform = zoru::GetPlatformFileSystem();
    zoru::FileSystem& files = platform ? *platform : *zoru::GetFileSystemSingleton();
    std::string text;
    if (files.ReadWholeFileAsString(path, text) == 0) {
        logger_error << "Unable to open txt-file: " << path << "\n";
        // The table stays unloaded, so a later call tries again.
        return;
    }
    // Parsed aside, then moved in whole.
    CollisionEventTable loaded;
    loaded.LoadText(text);
    *this = std::move(loaded);
}

CollisionEventTable& GetMaterialRelations()
{
    static CollisionEventTable table;
    return table;
}
