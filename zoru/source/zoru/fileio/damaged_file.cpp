/*
 * Probes names in order until one does not open as a file, then renames the damaged file to it.
 */
#include "zoru/fileio/damaged_file.h"

#include "zoru/fileio/file_system.h"

namespace zoru {

std::string FreeDamagedName(FileSystem& files, const std::string& path)
{
    const std::string first = path + ".damaged";
    for (int number = 0; number < kMaxDamagedCopies; ++number) {
        // Number 0 adds no suffix: a.cfg.damaged, then a.cfg.damaged.1, up to a.cfg.damaged.999.
        const std::string name = number == 0 ? first : first + "." + std::to_string(number);
        if (!files.DoesExist(name)) {
            return name;
        }
    }
    return {};
}

std::string MoveDamagedFileAside(FileSystem& files, const std::string& path)
{
    const std::string name = FreeDamagedName(files, path);
    if (name.empty() || !files.RenameFile(path, name, LOCATION_WORKING_DIR)) {
        return {};
    }
    return name;
}

} // namespace zoru
