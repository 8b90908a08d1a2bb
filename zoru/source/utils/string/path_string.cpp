#include "utils/string/path_string.h"

#include "utils/string/string_utils.h"

std::string GetFileExtension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot + 1 == path.size()) {
        return {};
    }
    return kuvo::StringLower(path.substr(dot + 1));
}

std::string RemoveFileExtension(const std::string& path)
{
    return path.substr(0, path.rfind('.'));
}

std::string StripPath(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string GetFileNameWithoutExtension(const std::string& path)
{
    return RemoveFileExtension(StripPath(path));
}
