#pragma once
// The file system the entity files, schema files and binary entity files go through: the platform's
// when it exists, else the process-wide one. Its paths are resolved under their roots and refused when
// they would leave them.

#include "zoru/fileio/file_system.h"

namespace ZEF::impl {

inline zoru::FileSystem& EntityFiles()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files ? *files : *zoru::GetFileSystemSingleton();
}

} // namespace ZEF::impl
