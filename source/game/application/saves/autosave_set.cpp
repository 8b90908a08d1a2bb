#include "game/application/saves/autosave_set.h"

#include "game/application/saves/autosave_manifest.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdio.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

using ManifestEntry = AutosaveManifestEntry;

constexpr char kSetFolder[] = "autosave";
constexpr char kGatheringFolder[] = "autosave.new";
constexpr char kOldSetFolder[] = "autosave.old";
constexpr char kRestoringFolder[] = "autosave.restoring";
constexpr char kDamagedSetFolder[] = "autosave.damaged";
// The save folder's own continue files while a set's copies go into their places: put back if any
// copy cannot be.
constexpr char kReplacedFolder[] = "autosave.replaced";
constexpr char kAllAsideMark[] = ".all_aside";
constexpr char kManifestName[] = "manifest.txt";
constexpr char kSessionMarker[] = ".session_running";
constexpr char kRunEndedMarker[] = ".run_ended";
constexpr size_t kCrcBlockBytes = 65536;
constexpr char kPlayerFile[] = "player.vadiriruv";
constexpr char kWorldStateFile[] = "world_state.vadiriruv";

bool gContinuedFromAutosave = false;

zoru::FileSystem& SaveFiles()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

fs::path SaveFolder()
{
    return fs::path(SaveFiles().GetFullPath("??SAV/"));
}

bool IsContinueFileName(const std::string& name)
{
    const bool player = name.rfind("player", 0) == 0 && name.size() >= 16 &&
                        name.compare(name.size() - 10, 10, ".vadiriruv") == 0;
    return player || name == "world_state.vadiriruv";
}

// Files of "world/": every regular file but the folder's marker and a writer's unfinished temporary.
bool IsWorldFileName(const std::string& name)
{
    return name.rfind("DONT PLACE", 0) != 0 && name.find(".tmp") == std::string::npos;
}

// The continue files of a folder laid out as the save folder, relative to it.
std::vector<std::string> ListContinueFiles(const fs::path& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && IsContinueFileName(entry.path().filename().string())) {
            files.push_back(entry.path().filename().string());
        }
    }
    const fs::path world = folder / "world";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(world, error)) {
        if (entry.is_regular_file(error) && IsWorldFileName(entry.path().filename().string())) {
            files.push_back(fs::relative(entry.path(), folder, error).generic_string());
        }
    }
    return files;
}

bool FileCrc(const fs::path& path, uint32_t& out_crc, uintmax_t& out_size)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<char> block(kCrcBlockBytes);
    uLong crc = crc32(0L, Z_NULL, 0);
    out_size = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(got));
        out_size += static_cast<uintmax_t>(got);
    }
    out_crc = static_cast<uint32_t>(crc);
    return !in.bad();
}

// Pushes a file's bytes, or a folder's entries (its links and renames), to the disk: the files were
// written with their bytes synced, but a power loss may still drop the links to them and the switch.
bool SyncToDisk(const fs::path& path, bool folder)
{
    const int descriptor = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
}

// Every folder of the gathered set, itself included.
bool SyncFolders(const fs::path& gathered)
{
    std::error_code error;
    bool synced = SyncToDisk(gathered, true);
    for (fs::recursive_directory_iterator it(gathered, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error)) {
            synced = SyncToDisk(it->path(), true) && synced;
        }
    }
    return synced && !error;
}

// A hard link where the file system makes one (the game replaces its files by renaming, so the link
// keeps the moment's bytes), else a copy, synced.
bool LinkOrCopy(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    fs::remove(to, error);
    fs::create_hard_link(from, to, error);
    if (!error) {
        return true;
    }
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error &&
           SyncToDisk(to, false);
}

// The manifest's entries; false when it is missing, cut or damaged.
bool ReadManifest(const fs::path& file, int64_t& frame, std::vector<ManifestEntry>& entries)
{
    std::ifstream in(file);
    return in && ReadAutosaveManifest(in, frame, entries);
}

// One step where the file system swaps two folders; two renames where it cannot (a kill between them
// leaves the old set under its own name, which the next start puts back).
bool SwitchInGatheredSet(const fs::path& folder)
{
    const fs::path gathered = folder / kGatheringFolder;
    const fs::path current = folder / kSetFolder;
    std::error_code error;
    if (!fs::exists(current, error)) {
        fs::rename(gathered, current, error);
        return !error;
    }
    if (::renameat2(AT_FDCWD, gathered.c_str(), AT_FDCWD, current.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(gathered, error);
        return true;
    }
    const fs::path old = folder / kOldSetFolder;
    fs::remove_all(old, error);
    fs::rename(current, old, error);
    if (error) {
        return false;
    }
    fs::rename(gathered, current, error);
    if (error) {
        fs::rename(old, current, error);
        return false;
    }
    fs::remove_all(old, error);
    return true;
}

bool GatherSet(const fs::path& folder, const fs::path& gathered, std::vector<ManifestEntry>& entries)
{
    for (const std::string& relative : ListContinueFiles(folder)) {
        ManifestEntry entry;
        entry.path = relative;
        if (!LinkOrCopy(folder / relative, gathered / relative) ||
            !FileCrc(gathered / relative, entry.crc, entry.size)) {
            logger_error << "Autosave - could not take " << relative << " into the set\n";
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

// Copies of the set's files (a continued game rewrites its own files, the set must stay as it is),
// gathered beside the save folder's files before any of those goes; false with the file that could not
// be copied (a full disk) in fault.
bool StageSetCopies(const fs::path& folder, const fs::path& staged, const std::vector<ManifestEntry>& entries,
                    std::string& fault)
{
    std::error_code error;
    fs::remove_all(staged, error);
    for (const ManifestEntry& entry : entries) {
        fs::create_directories((staged / entry.path).parent_path(), error);
        if (error || !fs::copy_file(folder / kSetFolder / entry.path, staged / entry.path,
                                    fs::copy_options::overwrite_existing, error) ||
            error || !SyncToDisk(staged / entry.path, false)) {
            fault = entry.path;
            return false;
        }
    }
    return SyncFolders(staged);
}

// The set must hold the two files every continue reads, and name no file twice (a second copy of a
// file would be moved over the first); the fault, or an empty text.
std::string UnfitSetEntries(const std::vector<ManifestEntry>& entries)
{
    std::set<std::string> names;
    for (const ManifestEntry& entry : entries) {
        if (!names.insert(entry.path).second) {
            return entry.path + " named twice";
        }
    }
    for (const char* needed : {kPlayerFile, kWorldStateFile}) {
        if (names.count(needed) == 0) {
            return std::string("no ") + needed;
        }
    }
    return "";
}

// Renames the save folder's continue files into the aside folder; false with the file that could not.
bool MoveContinueFilesAside(const fs::path& folder, std::string& fault)
{
    std::error_code error;
    const fs::path aside = folder / kReplacedFolder;
    fs::create_directories(aside, error);
    for (const std::string& relative : ListContinueFiles(folder)) {
        fs::create_directories((aside / relative).parent_path(), error);
        fs::rename(folder / relative, aside / relative, error);
        if (error) {
            fault = relative;
            return false;
        }
    }
    // From here the save folder's continue files are all the set's copies.
    std::ofstream(aside / kAllAsideMark).flush();
    return fs::exists(aside / kAllAsideMark, error);
}

bool PutStagedCopiesInPlace(const fs::path& folder, const fs::path& staged,
                            const std::vector<ManifestEntry>& entries, std::string& fault)
{
    std::error_code error;
    for (const ManifestEntry& entry : entries) {
        fs::create_directories((folder / entry.path).parent_path(), error);
        fs::rename(staged / entry.path, folder / entry.path, error);
        if (error) {
            fault = entry.path;
            return false;
        }
    }
    return true;
}

// The files moved aside go back into the save folder. Once all of them were aside, the continue files
// there are the set's copies, which are taken out first; before that, the ones not yet moved are the
// folder's own and stay.
void PutBackReplacedFiles(const fs::path& folder)
{
    std::error_code error;
    const fs::path aside = folder / kReplacedFolder;
    if (!fs::exists(aside, error)) {
        return;
    }
    if (fs::exists(aside / kAllAsideMark, error)) {
        for (const std::string& relative : ListContinueFiles(folder)) {
            fs::remove(folder / relative, error);
        }
    }
    for (const std::string& relative : ListContinueFiles(aside)) {
        fs::create_directories((folder / relative).parent_path(), error);
        fs::rename(aside / relative, folder / relative, error);
        if (error) {
            logger_error << "Autosave - could not put " << relative << " back; it is left in "
                         << kReplacedFolder << "\n";
            return;
        }
    }
    fs::remove_all(aside, error);
}

} // namespace

bool TakeAutosaveSet(int64_t frame)
{
    const fs::path folder = SaveFolder();
    const fs::path gathered = folder / kGatheringFolder;
    std::error_code error;
    fs::remove_all(gathered, error);
    std::vector<ManifestEntry> entries;
    const bool taken = GatherSet(folder, gathered, entries) &&
                       SaveFiles().WriteWholeTextFile(
                           std::string("??SAV/") + kGatheringFolder + "/" + kManifestName,
                           AutosaveManifestText(frame, entries), 0, zoru::LOCATION_WORKING_DIR) == 1 &&
                       SyncFolders(gathered) && SwitchInGatheredSet(folder);
    // The switch itself reaches the disk with the save folder's entries.
    if (taken && !SyncToDisk(folder, true)) {
        logger_error << "Autosave - the save folder could not be synced to the disk after the switch\n";
    }
    if (!taken) {
        fs::remove_all(gathered, error);
        logger_error << "Autosave - the set of frame " << frame
                     << " could not be written whole; the previous "
                     << "one is kept\n";
    }
    return taken;
}

AutosaveSetInfo CheckAutosaveSet()
{
    AutosaveSetInfo info;
    const fs::path set = SaveFolder() / kSetFolder;
    std::vector<ManifestEntry> entries;
    std::error_code error;
    if (!fs::exists(set, error)) {
        info.fault = "no set";
        return info;
    }
    if (!ReadManifest(set / kManifestName, info.frame, entries)) {
        info.fault = std::string(kManifestName) + " is missing or cut";
        return info;
    }
    info.files = static_cast<int32_t>(entries.size());
    const std::string unfit = UnfitSetEntries(entries);
    if (!unfit.empty()) {
        info.fault = unfit;
        return info;
    }
    for (const ManifestEntry& entry : entries) {
        uint32_t crc = 0;
        uintmax_t size = 0;
        if (!FileCrc(set / entry.path, crc, size) || size != entry.size || crc != entry.crc) {
            info.fault = entry.path;
            return info;
        }
    }
    info.whole = true;
    return info;
}

bool RestoreAutosaveSet(AutosaveSetInfo& info)
{
    info = CheckAutosaveSet();
    if (!info.whole) {
        logger_error << "Autosave - the set cannot be continued (" << info.fault << ")\n";
        return false;
    }
    const fs::path folder = SaveFolder();
    std::vector<ManifestEntry> entries;
    ReadManifest(folder / kSetFolder / kManifestName, info.frame, entries);
    const fs::path staged = folder / kRestoringFolder;
    if (!StageSetCopies(folder, staged, entries, info.fault)) {
        std::error_code error;
        fs::remove_all(staged, error);
        logger_error << "Autosave - could not put back " << info.fault
                     << "; the save folder and the set are left as they were\n";
        return false;
    }
    // Every copy is on the disk: from here on only renames, which need no room. The save folder's own
    // files are moved aside, not removed, until every copy is in place; a kill among the renames leaves
    // them aside with the set and the session's marker, and the next start puts them back first.
    std::error_code error;
    std::string fault;
    if (!MoveContinueFilesAside(folder, fault) || !PutStagedCopiesInPlace(folder, staged, entries, fault)) {
        logger_error << "Autosave - could not move " << fault
                     << " into place; the save folder is put back as it was\n";
        PutBackReplacedFiles(folder);
        fs::remove_all(staged, error);
        info.fault = fault;
        return false;
    }
    fs::remove_all(folder / kReplacedFolder, error);
    fs::remove_all(staged, error);
    return true;
}

bool MoveAutosaveSetAside()
{
    const fs::path folder = SaveFolder();
    std::error_code error;
    if (!fs::exists(folder / kSetFolder, error)) {
        return false;
    }
    if (fs::exists(folder / kDamagedSetFolder, error)) {
        logger_error << "Autosave - the older " << kDamagedSetFolder << " is replaced by this one\n";
    }
    fs::remove_all(folder / kDamagedSetFolder, error);
    fs::rename(folder / kSetFolder, folder / kDamagedSetFolder, error);
    return !error;
}

void RemoveUnfinishedAutosaveSet()
{
    const fs::path folder = SaveFolder();
    std::error_code error;
    if (!fs::exists(folder / kSetFolder, error) && fs::exists(folder / kOldSetFolder, error)) {
        fs::rename(folder / kOldSetFolder, folder / kSetFolder, error);
    }
    fs::remove_all(folder / kGatheringFolder, error);
    fs::remove_all(folder / kOldSetFolder, error);
    fs::remove_all(folder / kRestoringFolder, error);
    PutBackReplacedFiles(folder);
}

void DeleteAutosaveSet()
{
    const fs::path folder = SaveFolder();
    std::error_code error;
    for (const char* name : {kSetFolder, kGatheringFolder, kOldSetFolder, kRestoringFolder, kRunEndedMarker}) {
        fs::remove_all(folder / name, error);
    }
}

void MarkRunEnded()
{
    SaveFiles().WriteWholeTextFile(std::string("??SAV/") + kRunEndedMarker, "", 0, zoru::LOCATION_WORKING_DIR);
}

void ClearRunEnded()
{
    std::error_code error;
    fs::remove(SaveFolder() / kRunEndedMarker, error);
}

bool IsRunMarkedEnded()
{
    std::error_code error;
    return fs::exists(SaveFolder() / kRunEndedMarker, error);
}

bool IsAutosaveOwnPath(const std::string& full_path)
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(SaveFolder(), error);
    const fs::path path = fs::weakly_canonical(fs::path(full_path), error);
    if (error) {
        return true;
    }
    const fs::path relative = path.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") {
        return false;
    }
    const std::string first = relative.begin()->string();
    return first == kSetFolder || first.rfind(std::string(kSetFolder) + ".", 0) == 0 || first == kSessionMarker ||
           first == kRunEndedMarker;
}

void MarkSessionRunning()
{
    SaveFiles().WriteWholeTextFile(std::string("??SAV/") + kSessionMarker, "", 0, zoru::LOCATION_WORKING_DIR);
}

void ClearSessionRunning()
{
    std::error_code error;
    fs::remove(SaveFolder() / kSessionMarker, error);
}

bool IsSessionMarkedRunning()
{
    std::error_code error;
    return fs::exists(SaveFolder() / kSessionMarker, error);
}

void SetContinuedFromAutosave(bool continued)
{
    gContinuedFromAutosave = continued;
}

bool IsContinuedFromAutosave()
{
    return gContinuedFromAutosave;
}
