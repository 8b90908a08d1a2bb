/*
 * Forwards calls from move-only handles to the stream they own, and turns a missing stream into 0
 * or false so that callers need not test before each call. A handle closes its stream when it is
 * destroyed or assigned to. For a written file that close is also what puts it in place, so the
 * moment a WriteStream ends matters.
 */
#include "zoru/fileio/file_stream.h"

#include "utils/kuvo_assert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace zoru {

// [SECTION] ReadStream

ReadStream::ReadStream(IFileDevice* device, std::unique_ptr<platform_impl::IStreamInternal> stream)
    : mDevice(device), mStream(std::move(stream))
{
}

ReadStream::ReadStream(ReadStream&& other) noexcept
    : mDevice(std::exchange(other.mDevice, nullptr)), mStream(std::move(other.mStream))
{
}

ReadStream& ReadStream::operator=(ReadStream&& other) noexcept
{
    if (this != &other) {
        // The stream held so far is closed before the other one takes its place.
        Close();
        mDevice = std::exchange(other.mDevice, nullptr);
        mStream = std::move(other.mStream);
    }
    return *this;
}

ReadStream::~ReadStream()
{
    Close();
}

std::uint32_t ReadStream::GetSize() const
{
    return mStream ? mStream->size : 0;
}

int ReadStream::Read(void* buffer, std::uint32_t size, std::uint32_t& out_read)
{
    return mStream ? mStream->Read(buffer, size, out_read) : 0;
}

int ReadStream::ReadLine(std::string& line)
{
    return mStream ? mStream->ReadLine(line) : 0;
}

int ReadStream::ReadLine(char* buffer, std::uint32_t size)
{
    if (!mStream) {
        return 0;
    }
    std::string line;
    const int result = mStream->ReadLine(line);
    // The stream has already passed the whole line, so what does not fit is dropped: with size 4,
    // "abcdef" gives "abcd" and the next call starts on the next line.
    const std::size_t count = std::min<std::size_t>(size, line.size());
    if (count > 0) {
        std::memcpy(buffer, line.data(), count);
    }
    return result;
}

int ReadStream::ReadWhole(char*& out_buffer, std::uint32_t& out_length, bool terminate)
{
    if (!mStream) {
        return 0;
    }
    // Earlier reads may have moved the position.
    mStream->Rewind();
    // Widened first, so that the added byte cannot overflow 32 bits.
    const std::size_t capacity = std::size_t{mStream->size} + (terminate ? 1 : 0);
    // malloc may return null for 0 bytes, which would look like a failure for an empty file.
    out_buffer = static_cast<char*>(std::malloc(std::max<std::size_t>(capacity, 1)));
    KUVO_ASSERT(out_buffer);
    out_length = 0;
    const int result = mStream->Read(out_buffer, mStream->size, out_length);
    if (result != 1) {
        std::free(out_buffer);
        out_buffer = nullptr;
        return result;
    }
    if (terminate) {
        out_buffer[out_length] = '\0';
        // A 3-byte file reports length 4 here.
        ++out_length;
    }
    return 1;
}

int ReadStream::ReadWholeToString(std::string& out)
{
    if (!mStream) {
        return 0;
    }
    mStream->Rewind();
    out.assign(mStream->size, '\0');
    std::uint32_t read = 0;
    mStream->Read(out.data(), mStream->size, read);
    // Cut to the bytes that arrived; the result is 1 for an open stream, so the length tells how
    // much was read.
    out.resize(read);
    return 1;
}

void ReadStream::Rewind()
{
    if (mStream) {
        mStream->Rewind();
    }
}

void ReadStream::Close()
{
    if (mStream) {
        mStream->Close();
        mStream.reset();
    }
}

// [SECTION] WriteStream

WriteStream::WriteStream(IFileDevice* device, std::unique_ptr<platform_impl::IStreamInternal> stream)
    : mDevice(device), mStream(std::move(stream))
{
}

WriteStream::WriteStream(WriteStream&& other) noexcept
    : mDevice(std::exchange(other.mDevice, nullptr)), mStream(std::move(other.mStream))
{
}

WriteStream& WriteStream::operator=(WriteStream&& other) noexcept
{
    if (this != &other) {
        // Finishes the file held so far, which may replace its target at this point.
        Close();
        mDevice = std::exchange(other.mDevice, nullptr);
        mStream = std::move(other.mStream);
    }
    return *this;
}

WriteStream::~WriteStream()
{
    Close();
}

int WriteStream::Write(const std::string& text)
{
    return Write(text.data(), static_cast<std::uint32_t>(text.size()));
}

int WriteStream::Write(const void* data, std::uint32_t size)
{
    return mStream ? mStream->Write(data, size) : 0;
}

int WriteStream::WriteLineEnd()
{
    return mStream ? mStream->WriteLineEnd() : 0;
}

int WriteStream::WriteLine(const std::string& text)
{
    const int written = Write(text);
    // No line end is written after text that was refused.
    return written == 1 ? WriteLineEnd() : written;
}

bool WriteStream::Flush()
{
    return mStream ? mStream->Flush() : false;
}

bool WriteStream::Close()
{
    if (!mStream) {
        // Unlike the stream's own Close, a second call on the handle gives false, because the
        // stream and its stored result are gone.
        return false;
    }
    const bool closed = mStream->Close();
    mStream.reset();
    return closed;
}

} // namespace zoru
