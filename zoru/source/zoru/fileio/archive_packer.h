#pragma once
// The developer tool that writes the packed data archive (command-line mode "-selkor_pak").

#include "zoru/fileio/archive_cipher.h"

namespace zoru {

class FileSystem;

// Packs the files below "data" (working directory, location 1) into "data/data.wak": the archive
// itself and the folders "data/audio", "data/video", "data/fonts" and "data/translation" are left
// out; names are lower-cased. Then writes the packed names, one a line, to
// "temptemp/data_wak_files.txt", logs "SelkorPak - done" and opens the new archive once to check it.
//
// True when the archive was written whole and opens. A file that cannot be read, a name of 256 bytes
// or more, or an archive beyond 4 GiB is logged and writes nothing; a failed write leaves any
// previous archive as it was.
bool SelkorPak(FileSystem& file_system, const ArchiveCipherSettings& cipher_settings = {});

} // namespace zoru
