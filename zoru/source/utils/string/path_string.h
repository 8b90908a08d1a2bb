#pragma once
// File-name parts of a path, taken apart as plain text; nothing touches the disk. Both "/" and
// "\\" separate folders.

#include <string>

// The text after the last ".", lower-cased; "" when there is no "." or it ends the path. A dot in
// a folder name counts when the file name has none.
std::string GetFileExtension(const std::string& path);

// The path up to, not including, its last "."; the whole path when it has none.
std::string RemoveFileExtension(const std::string& path);

// The part after the last separator of either kind; the whole path when it has none.
std::string StripPath(const std::string& path);

// StripPath, then everything before the last "." of that part.
std::string GetFileNameWithoutExtension(const std::string& path);
