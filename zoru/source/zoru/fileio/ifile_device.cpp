/*
 * Defaults for devices without folder listing or time stamps: nothing appended, an empty stamp,
 * listing declined.
 */
#include "zoru/fileio/ifile_device.h"

namespace zoru {

void IFileDevice::ListFiles(int, const std::string&, std::vector<std::string>&) {}

std::string IFileDevice::GetFileTimeStamp(const std::string&)
{
    return "";
}

bool IFileDevice::HandlesListing(int, const std::string&) const
{
    return false;
}

} // namespace zoru
