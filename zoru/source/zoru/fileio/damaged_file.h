#pragma once
// Damaged files kept for the user: a file the game cannot read is moved aside instead of being
// overwritten by defaults, under its name + ".damaged", or + ".damaged.1", ".damaged.2", ... when
// older copies are there, so that no damaged copy ever replaces another.

#include <string>

namespace zoru {

class FileSystem;

// Copies kept per file at most; past it the file is left where it is.
constexpr int kMaxDamagedCopies = 1000;

// The first of path + ".damaged", path + ".damaged.1", ... that does not exist; "" when every one of
// the kMaxDamagedCopies names is taken.
std::string FreeDamagedName(FileSystem& files, const std::string& path);
// Moves the file (a working-directory or rooted path) to FreeDamagedName; the new name, or "" when
// no name was free or the move failed (the file system logs a failed move).
std::string MoveDamagedFileAside(FileSystem& files, const std::string& path);

} // namespace zoru
