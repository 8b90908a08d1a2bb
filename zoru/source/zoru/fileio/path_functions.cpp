/*
 * Converts and joins path strings, and lists disk folders in two ways. ListDiskFolder appends
 * joined paths to the caller's vector, while DirectoryListing keeps bare names that passed a
 * wildcard filter. For the latter, PrepareQuery splits the given path into a folder and a filter,
 * and Read appends the sorted matches to the entries, so the public List methods clear first.
 * Folders that cannot be opened add no names and raise no error.
 */
#include "zoru/fileio/path_functions.h"

#include "utils/string/string_utils.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace zoru {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

void ToBackslashes(std::string& path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
}

void ToBackslashesWide(std::wstring& path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
}

void ToForwardSlashes(std::string& path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
}

std::wstring Widen(const std::string& path)
{
    std::wstring wide;
    wide.reserve(path.size());
    for (const char c : path) {
        // The step through unsigned char keeps bytes above 0x7F from being sign-extended where
        // char is signed: 0xE9 becomes 0x00E9, which Narrow turns back into the same byte.
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return wide;
}

std::string Narrow(const std::wstring& path)
{
    std::string narrow;
    narrow.reserve(path.size());
    for (const wchar_t c : path) {
        narrow.push_back(static_cast<char>(c & 0xff));
    }
    return narrow;
}

std::string JoinPaths(const std::string& root, const std::string& relative_to_root)
{
    if (root.empty() || relative_to_root.empty()) {
        return relative_to_root;
    }
    // Looks for the drive mark anywhere in the string and only with a backslash: "C:\\a" is
    // returned as it is, but "C:/a" is joined to the root like a relative path.
    if (relative_to_root.find(":\\") != std::string::npos) {
        return relative_to_root;
    }
    const bool root_ends = IsSeparator(root.back());
    const bool relative_starts = IsSeparator(relative_to_root.front());
    // Both sides bring a separator, so the root gives up its own: "data/" and "/a.xml" become
    // "data/a.xml".
    if (root.size() > 1 && root_ends && relative_starts) {
        return root.substr(0, root.size() - 1) + relative_to_root;
    }
    if (!root_ends && !relative_starts) {
        return root + "/" + relative_to_root;
    }
    // Exactly one side has the separator here, as in "data/" and "a.xml", or the root is a single
    // separator, which is never cut down to nothing.
    return root + relative_to_root;
}

void ListDiskFolder(const std::string& full_folder, const std::string& folder_path,
                    std::vector<std::string>& out_files, bool want_folders)
{
    std::error_code error;
    std::filesystem::directory_iterator it(full_folder, error);
    if (error) {
        return;
    }
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : it) {
        std::error_code kind_error;
        // An entry whose kind cannot be read gives false here, so it is listed with the files.
        if (entry.is_directory(kind_error) == want_folders) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no specified order. Only the names gathered in this call are sorted;
    // what the caller already had in the vector stays in front.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string joined = JoinPaths(folder_path, name);
        ToForwardSlashes(joined);
        out_files.push_back(joined);
    }
}

bool FileExists(const std::string& path)
{
    struct stat info = {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// [SECTION] DirectoryListing

namespace {

std::string TrimSpacesAndTabs(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // Text of nothing but blanks has to leave here, since substr throws when it starts at npos.
    if (first == std::string::npos) {
        return "";
    }
    // For "  a b\t" the first kept index is 2 and the last is 4, so 4 - 2 + 1 = 3 characters
    // remain: "a b".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

struct ListingQuery
{
    std::string folder; // the folder searched
    std::string filter; // wildcard pattern the names must match
};

ListingQuery PrepareQuery(const std::string& raw_path)
{
    // Without this, "." has no slash and would itself become the filter instead of naming the
    // folder.
    std::string path = raw_path == "." ? "./*.*" : raw_path;
    ToForwardSlashes(path);
    path = TrimSpacesAndTabs(path);
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        // A path without a slash is all filter, even when it has no dot: "*.xml" searches the
        // current folder for that pattern.
        return {".", path};
    }
    const std::string last = path.substr(slash + 1);
    const std::string folder = path.substr(0, slash);
    return {folder.empty() ? "/" : folder, last.find('.') != std::string::npos ? last : "*.*"};
}

} // namespace

DirectoryListing::DirectoryListing(const std::string& path)
{
    ListDirectories(path);
}

void DirectoryListing::ListAll(const std::string& path)
{
    Clear();
    Read(path, true);
    Read(path, false);
}

void DirectoryListing::ListDirectories(const std::string& path)
{
    Clear();
    Read(path, true);
}

void DirectoryListing::ListFiles(const std::string& path)
{
    Clear();
    Read(path, false);
}

std::string DirectoryListing::GetFirst()
{
    mCursor = 0;
    if (mEntries.empty()) {
        return "";
    }
    mCursor = 1;
    return mEntries.front();
}

void DirectoryListing::Clear()
{
    mEntries.clear();
    mCursor = 0;
}

void DirectoryListing::Read(const std::string& path, bool want_folders)
{
    const ListingQuery query = PrepareQuery(path);
    std::error_code error;
    std::filesystem::directory_iterator it(query.folder, error);
    std::vector<std::string> names;
    if (!error) {
        for (const std::filesystem::directory_entry& entry : it) {
            std::error_code kind_error;
            const std::string name = entry.path().filename().string();
            if (name.empty() || entry.is_directory(kind_error) != want_folders) {
                continue;
            }
            // A folder counts as matching "*.*" and the like, as though its name ended in ".".
            if (WildcardMatch(want_folders ? name + "." : name, query.filter)) {
                names.push_back(name);
            }
        }
    }
    // Sorted before it is appended, so each Read forms its own sorted block; this is what keeps
    // folders ahead of files in ListAll.
    std::sort(names.begin(), names.end());
    mEntries.insert(mEntries.end(), names.begin(), names.end());
    mCursor = 0;
}

} // namespace zoru
