/*
 * Serves reads from a block of bytes in memory by moving one cursor from 0 towards the length.
 * Read and ReadLine share that cursor, so calls to them can be mixed, and Rewind starts over.
 * Writes change nothing and report 0.
 */
#include "zoru/fileio/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace zoru::platform_impl {

namespace {
constexpr std::size_t LINE_CHUNK = 1024;
}

MemoryStreamInternal::MemoryStreamInternal(const char* data, std::uint32_t length)
    : mData(data), mLength(length)
{
    size = length;
}

int MemoryStreamInternal::Read(void* buffer, std::uint32_t size_wanted, std::uint32_t& out_read)
{
    // The cursor never passes the length, so this unsigned subtraction cannot wrap: with 10 bytes
    // and the cursor at 8, a request for 5 gives 2.
    out_read = std::min(size_wanted, mLength - mCursor);
    if (out_read > 0) {
        std::memcpy(buffer, mData + mCursor, out_read);
    }
    mCursor += out_read;
    return 1;
}

int MemoryStreamInternal::ReadLine(std::string& line)
{
    if (mCursor >= mLength) {
        return 0;
    }
    line.clear();
    char chunk[LINE_CHUNK];
    std::size_t used = 0;
    while (mCursor < mLength) {
        const char c = mData[mCursor++];
        if (c == '\n') {
            break;
        }
        // Dropped wherever it stands, not just before a line feed: "a\r\nb" reads as "a", then
        // "b".
        if (c == '\r') {
            continue;
        }
        chunk[used++] = c;
        if (used == LINE_CHUNK) {
            line.append(chunk, used);
            used = 0;
        }
    }
    line.append(chunk, used);
    return 1;
}

int MemoryStreamInternal::Write(const void*, std::uint32_t)
{
    return 0;
}

int MemoryStreamInternal::WriteLineEnd()
{
    return 0;
}

void MemoryStreamInternal::Rewind()
{
    mCursor = 0;
}

bool MemoryStreamInternal::Flush()
{
    return true;
}

bool MemoryStreamInternal::Close()
{
    return true;
}

} // namespace zoru::platform_impl
