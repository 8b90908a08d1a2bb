#pragma once
// FastLZ blocks, levels 1 and 2: the block codec of the compressed record files. A block starts with a
// literal run whose first byte's top three bits carry the level less one; then literal runs
// (000LLLLL: L + 1 bytes follow) and matches (LLLOOOOO, a length byte when LLL is 7 (level 2: a run of
// 255s and its end), the distance's low byte, and in level 2 a 16-bit far distance after a near
// distance of 8191).

#include <cstddef>
#include <string>

namespace grid {

// Level 1 for inputs below 64 KiB, level 2 from there. An empty input gives an empty block.
std::string FastLzCompress(const std::string& input);
// Decodes a level-1 or level-2 block that must produce exactly `size` bytes; false for any block that
// reads past its bytes, reaches before its output or gives another size (the output is then cleared).
bool FastLzDecompress(const char* block, std::size_t block_size, std::size_t size, std::string& output);

} // namespace grid
