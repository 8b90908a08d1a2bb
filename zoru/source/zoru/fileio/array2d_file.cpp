/*
 * Builds the grid's whole text in memory before touching a file, then makes one WriteWholeTextFile
 * call, whose result 1 means that the text was both written and closed.
 */
#include "zoru/fileio/array2d_file.h"

#include "utils/safearray/array2d_hex_text.h"
#include "zoru/fileio/file_system.h"

namespace zoru {

bool SaveArray2DHexText(const std::string& path, const kuvo::CArray2D<std::uint32_t>& grid)
{
    const std::string text = kuvo::Array2DToHexText(grid);
    if (FileSystem* platform = GetPlatformFileSystem()) {
        return platform->WriteWholeTextFile(path, text, write_flags::WRITE, LOCATION_WORKING_DIR) == 1;
    }
    FileSystem temporary; // before the platform exists, as for whole-file reads
    return temporary.WriteWholeTextFile(path, text, write_flags::WRITE, LOCATION_WORKING_DIR) == 1;
}

} // namespace zoru
