#pragma once
// Path strings and disk folders. Program paths are narrow ASCII with "/" separators; "\\" is
// accepted as a separator too. The file-name functions (GetFileExtension, RemoveFileExtension,
// StripPath, GetFileNameWithoutExtension) live with the base library's strings.

#include "utils/string/path_string.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zoru {

// True for '/' and '\\'.
bool IsSeparator(char c);
// Every '/' becomes '\\' in place.
void ToBackslashes(std::string& path);
void ToBackslashesWide(std::wstring& path);
// Every '\\' becomes '/' in place.
void ToForwardSlashes(std::string& path);
// One 16-bit unit per byte, and back keeping the low 8 bits.
std::wstring Widen(const std::string& path);
std::string Narrow(const std::wstring& path);

// `root` and `relative_to_root` with one separator between them: an empty root gives the relative
// part, an empty relative part gives "", and a drive path (":\\") is returned unchanged.
std::string JoinPaths(const std::string& root, const std::string& relative_to_root);

// Appends the entries of the disk folder `full_folder`, each joined to `folder_path` with "/":
// its sub-folders when `want_folders`, its other entries otherwise. Sorted by name, so listings do
// not depend on the disk. A missing folder appends nothing.
void ListDiskFolder(const std::string& full_folder, const std::string& folder_path,
                    std::vector<std::string>& out_files, bool want_folders);

// True when a file or folder of that name exists (relative to the current directory).
bool FileExists(const std::string& path);

// Names in one folder filtered by a wildcard pattern: "data/*.xml" keeps the names ending in ".xml";
// a path whose last part holds no "." ("data/") uses the filter "*.*".
class DirectoryListing
{
public:
    DirectoryListing() = default;
    // Lists the folders of `path`.
    explicit DirectoryListing(const std::string& path);

    // Folders first, then files.
    void ListAll(const std::string& path);
    void ListDirectories(const std::string& path);
    void ListFiles(const std::string& path);
    // The first name, "" when there is none; the cursor moves to the second.
    std::string GetFirst();
    void Clear();

    const std::vector<std::string>& GetEntries() const { return mEntries; }

private:
    void Read(const std::string& path, bool want_folders);

    std::vector<std::string> mEntries;
    std::size_t mCursor = 0;
};

} // namespace zoru
