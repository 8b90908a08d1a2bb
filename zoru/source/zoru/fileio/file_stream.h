#pragma once
// The handles callers hold for an open file, and the stream interface behind them.
//
// A handle owns its stream implementation; a handle without one stands for a file that was not
// opened, and every operation on it returns 0. Handles are move-only; destroying one closes its
// stream.

#include <cstdint>
#include <memory>
#include <string>

namespace zoru {

class IFileDevice;

namespace platform_impl {

// One open file, on disk or in memory. Results follow one rule: 1 when the operation was done,
// 0 when it was not.
class IStreamInternal
{
public:
    virtual ~IStreamInternal() = default;

    // Reads up to `size` bytes; the count read goes to `out_read`. 1 also at the end with a count of 0.
    virtual int Read(void* buffer, std::uint32_t size, std::uint32_t& out_read) = 0;
    // The next line without its line end; every '\r' is dropped. 1 when a line (maybe empty) was produced.
    virtual int ReadLine(std::string& line) = 0;
    // 1 when the bytes were accepted.
    virtual int Write(const void* data, std::uint32_t size) = 0;
    // Ends a line: "\n" in text mode, CR LF otherwise.
    virtual int WriteLineEnd() = 0;
    // Back to the first byte.
    virtual void Rewind() = 0;
    // Pushes buffered bytes to the file; false when they could not be written.
    virtual bool Flush() = 0;
    // Flushes and closes; false when anything written through the stream did not reach the file.
    // A second call does nothing and returns the first call's result.
    virtual bool Close() = 0;

    // Length of the file in bytes, 0 until opened.
    std::uint32_t size = 0;
};

} // namespace platform_impl

class ReadStream
{
public:
    ReadStream() = default;
    ReadStream(IFileDevice* device, std::unique_ptr<platform_impl::IStreamInternal> stream);
    ReadStream(ReadStream&& other) noexcept;
    ReadStream& operator=(ReadStream&& other) noexcept;
    ReadStream(const ReadStream&) = delete;
    ReadStream& operator=(const ReadStream&) = delete;
    ~ReadStream();

    bool IsOpen() const { return mStream != nullptr; }
    // The device that opened the file; may be set while the file itself did not open.
    IFileDevice* GetDevice() const { return mDevice; }
    // Length of the file in bytes; 0 when not open.
    std::uint32_t GetSize() const;

    int Read(void* buffer, std::uint32_t size, std::uint32_t& out_read);
    int ReadLine(std::string& line);
    // The same as ReadLine, under the name some callers use.
    int Read(std::string& line) { return ReadLine(line); }
    // Copies min(size, line length) bytes of the next line into `buffer`; adds no terminator.
    int ReadLine(char* buffer, std::uint32_t size);
    // The whole file from its first byte, in a buffer from the C heap (free it with std::free), with
    // a 0 byte after the data when `terminate` (counted in `out_length`). On a failed read the buffer
    // is freed and `out_buffer` is null.
    int ReadWhole(char*& out_buffer, std::uint32_t& out_length, bool terminate);
    // The whole file from its first byte into `out`.
    int ReadWholeToString(std::string& out);
    void Rewind();
    // Closes and frees the stream; the handle is empty afterwards.
    void Close();

private:
    IFileDevice* mDevice = nullptr;
    std::unique_ptr<platform_impl::IStreamInternal> mStream;
};

class WriteStream
{
public:
    WriteStream() = default;
    WriteStream(IFileDevice* device, std::unique_ptr<platform_impl::IStreamInternal> stream);
    WriteStream(WriteStream&& other) noexcept;
    WriteStream& operator=(WriteStream&& other) noexcept;
    WriteStream(const WriteStream&) = delete;
    WriteStream& operator=(const WriteStream&) = delete;
    // Closes the stream; a caller that needs to know whether the file was saved calls Close().
    ~WriteStream();

    bool IsOpen() const { return mStream != nullptr; }
    IFileDevice* GetDevice() const { return mDevice; }

    int Write(const std::string& text);
    int Write(const void* data, std::uint32_t size);
    int WriteLineEnd();
    // The text, then a line end when the text was written; the result of the last write.
    int WriteLine(const std::string& text);
    bool Flush();
    // Finishes the file: true only when every byte written reached it. A file written from the
    // start replaces the previous one only here and only on success; until then, and after a
    // failure, the previous file is untouched. The handle is empty afterwards.
    bool Close();

private:
    IFileDevice* mDevice = nullptr;
    std::unique_ptr<platform_impl::IStreamInternal> mStream;
};

} // namespace zoru
