#pragma once
// A read-only stream over bytes held elsewhere (an archive entry). It does not own the bytes; they
// must outlive the stream.

#include "zoru/fileio/file_stream.h"

#include <cstdint>
#include <string>

namespace zoru::platform_impl {

class MemoryStreamInternal final : public IStreamInternal
{
public:
    MemoryStreamInternal(const char* data, std::uint32_t length);

    int Read(void* buffer, std::uint32_t size, std::uint32_t& out_read) override;
    // 0 at the end; unlike a disk stream, no empty line follows a final line end.
    int ReadLine(std::string& line) override;
    int Write(const void* data, std::uint32_t size) override;
    int WriteLineEnd() override;
    void Rewind() override;
    bool Flush() override;
    bool Close() override;

private:
    const char* mData;
    std::uint32_t mCursor = 0;
    std::uint32_t mLength;
};

} // namespace zoru::platform_impl
