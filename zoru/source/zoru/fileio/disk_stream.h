#pragma once
// zoru::platform_impl::StreamInternal: a file on disk opened for reading or writing.
//
// Writes are gathered in an 8192-byte buffer; a single write larger than the buffer goes straight
// to the file. A write that starts the file afresh goes to a temporary file in the same folder,
// which replaces the target only when Close() finds every byte written; so a failed or interrupted
// save never destroys the previous file. Appends go to the file itself.

#include "zoru/fileio/file_stream.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zoru::platform_impl {

// Writes of the process that did not reach their file (failed opens and failed closes), counted so that
// a save of many files can tell whether every one of them was written.
std::uint64_t GetFailedWriteCount();

class StreamInternal final : public IStreamInternal
{
public:
    static constexpr std::uint32_t WRITE_BUFFER_CAPACITY = 8192;

    // `out_status` becomes 1 when the file opened. For writing, the file's missing folders are
    // created first (failures show as a failed open).
    StreamInternal(const std::string& full_path, bool for_reading, int& out_status, std::uint32_t flags);
    ~StreamInternal() override;
    StreamInternal(const StreamInternal&) = delete;
    StreamInternal& operator=(const StreamInternal&) = delete;

    int Read(void* buffer, std::uint32_t size, std::uint32_t& out_read) override;
    // Lines end at "\n"; a file that ends with "\n" yields one empty line before 0.
    int ReadLine(std::string& line) override;
    int Write(const void* data, std::uint32_t size) override;
    int WriteLineEnd() override;
    void Rewind() override;
    bool Flush() override;
    bool Close() override;

private:
    bool IsGood() const;
    bool WriteOut(const char* data, std::size_t size);
    bool FlushBuffer();
    bool Finish();
    bool Commit();

    std::FILE* mFile = nullptr;
    std::vector<char> mWriteBuffer; // empty for a read stream
    std::uint32_t mBuffered = 0;
    std::uint32_t mBytesRead = 0;
    bool mForReading = true;
    bool mTextMode = false;
    bool mFailed = false; // a write did not reach the file
    bool mAtEnd = false;  // a read found the end
    bool mClosed = false;
    bool mCloseResult = true;
    std::string mTargetPath;    // the file the caller named
    std::string mTemporaryPath; // where a fresh write goes until Close(); empty for appends
};

} // namespace zoru::platform_impl
