/*
 * Mirrors folders of flag files in memory: reading a folder fills a set of names, queries look
 * only at that set, and adding or removing a flag changes the set and the file together. Managers
 * live in one static map keyed by sub-folder, so callers share them by reference. The bones
 * listing keeps no state and asks the disk at each call.
 */
#include "persistence/persistent_flags.h"

#include "persistence/game_stats_files.h"
#include "utils/logger/logger.h"
#include "utils/string/path_string.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace {

zoru::FileSystem& Files()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files != nullptr ? *files : *zoru::GetFileSystemSingleton();
}

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

bool IsSafeFlagName(const std::string& name)
{
    // An empty name would make the path the folder itself. The ".." test matches anywhere, so
    // "a..b" is refused as well.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

} // namespace

PersistentFlagManager::PersistentFlagManager(const std::string& sub_folder)
    : mFolder("??SAV/persistent/" + sub_folder + "/")
{
    Reread();
}

void PersistentFlagManager::Reread()
{
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& path : Files().GetFiles(zoru::LOCATION_WORKING_DIR, mFolder)) {
        const std::string name = StripPath(path);
        if (name != "FOLDER_DESC.txt") {
            // Names are only added, never cleared first, so a flag whose file has gone from the
            // disk stays set until RemoveFlag.
            mFlags.insert(name);
        }
    }
    logger << "PersistentFlagManager: GetFiles() " << MillisecondsSince(start) << "ms\n";
}

namespace {

std::unique_ptr<PersistentFlagManager>& FolderSlot(const std::string& sub_folder)
{
    static std::map<std::string, std::unique_ptr<PersistentFlagManager>> folders;
    // operator[] makes an empty pointer for a new sub-folder, which the callers then fill. Map
    // nodes do not move, so the returned reference survives later insertions.
    return folders[sub_folder];
}

} // namespace

PersistentFlagManager& GetPersistentFlagFolder(const std::string& sub_folder)
{
    std::unique_ptr<PersistentFlagManager>& folder = FolderSlot(sub_folder);
    if (!folder) {
        folder = std::make_unique<PersistentFlagManager>(sub_folder);
    }
    return *folder;
}

PersistentFlagManager& RereadPersistentFlagFolder(const std::string& sub_folder)
{
    std::unique_ptr<PersistentFlagManager>& folder = FolderSlot(sub_folder);
    if (!folder) {
        // The constructor has just read the folder, so only an existing manager needs Reread.
        folder = std::make_unique<PersistentFlagManager>(sub_folder);
    } else {
        folder->Reread();
    }
    return *folder;
}

bool PersistentFlagManager::HasFlag(const std::string& name) const
{
    return mFlags.count(name) != 0;
}

bool PersistentFlagManager::AddFlag(const std::string& name)
{
    if (!IsSafeFlagName(name)) {
        logger_error << "PersistentFlagManager - refused flag name '" << name << "'\n";
        return false;
    }
    const bool added = !HasFlag(name);
    if (added) {
        // Nothing is written: opening for append creates the file, and one already there keeps its
        // content. Close is checked too, as a failure may show only then.
        zoru::WriteStream file =
            Files().Write(mFolder + name, zoru::write_flags::APPEND, zoru::LOCATION_WORKING_DIR);
        if (!file.IsOpen() || !file.Close()) {
            // Set all the same: the flag holds for this run, which goes on as if it were saved; only
            // the next start does not find it.
            logger_error << "PersistentFlagManager - could not create " << mFolder << name
                         << ": set for this run only\n";
        }
        mFlags.insert(name);
    }
    if (name == "progress_ending0" || name == "progress_ending1") {
        IncrementStatCounter(name);
    }
    return added;
}

void PersistentFlagManager::RemoveFlag(const std::string& name)
{
    // Only names already in the set reach the delete, so a name AddFlag refused is not turned into
    // a path here.
    if (!HasFlag(name)) {
        return;
    }
    Files().DeleteFile(mFolder + name, zoru::LOCATION_WORKING_DIR);
    mFlags.erase(name);
}

void ListApparitionBonesFiles(std::vector<std::string>& out)
{
    const auto start = std::chrono::steady_clock::now();
    out = Files().GetFiles(zoru::LOCATION_WORKING_DIR, "??SAV/persistent/bones/");
    logger << "SpawnApparition() - GetFiles took: " << MillisecondsSince(start) << "ms\n";
    // remove_if keeps the remaining paths in their order and erase cuts off the leftover tail.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const std::string& path) {
                                 // Notes, and the copies of bones files that did not read whole.
                                 return path.find(".txt") != std::string::npos ||
                                        path.find(".damaged") != std::string::npos;
                             }),
              out.end());
}
