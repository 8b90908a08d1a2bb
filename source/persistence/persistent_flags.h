#pragma once
// Progress that outlives every run, one empty file per fact: a PersistentFlagManager keeps the flags of
// one folder "??SAV/persistent/<sub-folder>/" ("flags" for the story, "orbs_new" for the orbs) in
// memory; a flag is set when a file of its name exists. The folder is read at construction and when a
// new game's world state asks for it again (Reread); in between the set is the truth and the disk is
// only written.
//
// A flag name becomes a file name as it stands, so a name holding "/", "\" or ".." is refused (logged,
// never set): scripts give these names.

#include <string>
#include <unordered_set>
#include <vector>

class PersistentFlagManager
{
public:
    explicit PersistentFlagManager(const std::string& sub_folder);

    bool HasFlag(const std::string& name) const;
    // Sets the flag (creating its file); true when it was not set before. A file that cannot be written
    // is logged and the flag holds for this run only. "progress_ending0" and "progress_ending1" raise
    // their statistics counter at every call.
    bool AddFlag(const std::string& name);
    // Clears a set flag and deletes its file; a flag not set is ignored.
    void RemoveFlag(const std::string& name);

    // Reads the folder again: flags another program set since are added; those of this run whose files
    // could not be written are kept.
    void Reread();

    const std::string& GetFolder() const { return mFolder; }
    size_t GetFlagCount() const { return mFlags.size(); }

private:
    std::unordered_set<std::string> mFlags;
    std::string mFolder;
};

// The process's one manager of the sub-folder, made when first asked for, so that every user of a folder
// sees the flags the others set.
PersistentFlagManager& GetPersistentFlagFolder(const std::string& sub_folder);
// The same manager, its folder read again (made when there is none yet). It stays the same object, so
// a reference kept by a user stays valid.
PersistentFlagManager& RereadPersistentFlagFolder(const std::string& sub_folder);

// The bones files of "??SAV/persistent/bones/", in listing order, without those whose path holds ".txt".
void ListApparitionBonesFiles(std::vector<std::string>& out);
