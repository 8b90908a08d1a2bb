/*
 * Implements a disk file as a stream with its own write buffer and a commit at the end. A fresh
 * write fills a temporary file beside the target; Close flushes it, syncs it and renames it over
 * the target, or removes it on failure. Appends skip the rename, and reads skip the buffer. A
 * failed write is remembered in mFailed, which blocks further writes and makes the final Close
 * fail.
 */
#include "zoru/fileio/disk_stream.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/ifile_device.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace zoru::platform_impl {

namespace {

constexpr std::size_t LINE_CHUNK = 1024;

void CreateParentFolders(const std::string& full_path)
{
    const std::size_t slash = full_path.find_last_of('/');
    // A bare name has no folder to create, and a slash at 0 means the root folder.
    if (slash == std::string::npos || slash == 0) {
        return;
    }
    std::error_code ignored; // a failure shows as a failed open
    std::filesystem::create_directories(full_path.substr(0, slash), ignored);
}

std::atomic<std::uint64_t> sFailedWrites{0};

// A name beside the target that no other writer, in this process or another, is using.
std::string MakeTemporaryName(const std::string& target)
{
    // The process id separates processes, and the counter separates streams and threads within
    // this one.
    static std::atomic<unsigned> sCounter{0};
    return target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(sCounter++);
}

// Only a writable regular file, or no file at all, may be replaced.
bool CanReplace(const std::string& target)
{
    struct stat info = {};
    if (::stat(target.c_str(), &info) != 0) {
        // No file is fine; another error, such as a folder that may not be searched, refuses the
        // write.
        return errno == ENOENT;
    }
    // Renaming over a file needs rights on the folder, not on the file, so a read-only target has
    // to be refused here.
    return S_ISREG(info.st_mode) && ::access(target.c_str(), W_OK) == 0;
}

std::FILE* OpenForReading(const std::string& full_path, std::uint32_t& out_size)
{
    std::FILE* file = std::fopen(full_path.c_str(), "rbe");
    if (file == nullptr) {
        return nullptr;
    }
    struct stat info = {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file); // a folder opens on this platform but is not a file
        return nullptr;
    }
    // Fixed at opening: Read stops at this length even if the file grows later.
    out_size = static_cast<std::uint32_t>(info.st_size);
    return file;
}

} // namespace

std::uint64_t GetFailedWriteCount()
{
    return sFailedWrites.load();
}

StreamInternal::StreamInternal(const std::string& full_path, bool for_reading, int& out_status,
                               std::uint32_t flags)
    : mForReading(for_reading), mTextMode((flags & write_flags::TEXT) != 0), mTargetPath(full_path)
{
    out_status = 0;
    if (full_path.empty()) {
        return;
    }
    if (for_reading) {
        mFile = OpenForReading(full_path, size);
        out_status = mFile != nullptr ? 1 : 0;
        return;
    }
    CreateParentFolders(full_path);
    if ((flags & write_flags::APPEND) != 0) {
        mFile = std::fopen(full_path.c_str(), "abe");
    } else if (CanReplace(full_path)) {
        mTemporaryPath = MakeTemporaryName(full_path);
        // "x" makes the open fail if the temporary name already exists, instead of emptying that
        // file.
        mFile = std::fopen(mTemporaryPath.c_str(), "wbxe");
    }
    if (mFile == nullptr) {
        // Failed opens for reading return earlier and are not counted.
        sFailedWrites.fetch_add(1);
        return;
    }
    std::setvbuf(mFile, nullptr, _IONBF, 0); // the write buffer below is the only one
    mWriteBuffer.resize(WRITE_BUFFER_CAPACITY);
    struct stat info = {};
    // An append starts with the existing length as its size, a fresh file with 0.
    if (::fstat(::fileno(mFile), &info) == 0) {
        size = static_cast<std::uint32_t>(info.st_size);
    }
    out_status = 1;
}

StreamInternal::~StreamInternal()
{
    Close();
}

bool StreamInternal::IsGood() const
{
    return mFile != nullptr && !mAtEnd && !mFailed && std::ferror(mFile) == 0;
}

int StreamInternal::Read(void* buffer, std::uint32_t size_wanted, std::uint32_t& out_read)
{
    if (!mForReading || !IsGood()) {
        return 0;
    }
    // With size 10 and 8 bytes read, a request for 4 bytes gets 2.
    const std::uint32_t left = size > mBytesRead ? size - mBytesRead : 0;
    const std::uint32_t count = std::min(size_wanted, left);
    out_read = static_cast<std::uint32_t>(std::fread(buffer, 1, count, mFile));
    mBytesRead += out_read;
    return std::ferror(mFile) == 0 ? 1 : 0;
}

int StreamInternal::ReadLine(std::string& line)
{
    if (!mForReading || !IsGood()) {
        return 0;
    }
    line.clear();
    int c = std::fgetc(mFile);
    if (c == EOF) {
        // The empty line at the end still counts as produced; mAtEnd makes the next call return 0.
        // So "a\n" gives "a", "", then 0, and "a" gives "a", then 0.
        mAtEnd = true;
        return 1;
    }
    char chunk[LINE_CHUNK];
    std::size_t used = 0;
    for (; c != EOF && c != '\n'; c = std::fgetc(mFile)) {
        if (c == '\r') {
            continue;
        }
        chunk[used++] = static_cast<char>(c);
        // Full chunks move to the string, so lines may have any length.
        if (used == LINE_CHUNK) {
            line.append(chunk, used);
            used = 0;
        }
    }
    line.append(chunk, used);
    mAtEnd = c == EOF;
    return 1;
}

bool StreamInternal::WriteOut(const char* data, std::size_t count)
{
    if (count > 0 && std::fwrite(data, 1, count, mFile) != count) {
        mFailed = true;
    }
    return !mFailed;
}

bool StreamInternal::FlushBuffer()
{
    const std::uint32_t count = mBuffered;
    // Emptied before writing, so bytes of a failed write are not sent twice; mFailed keeps the
    // failure.
    mBuffered = 0;
    return WriteOut(mWriteBuffer.data(), count);
}

int StreamInternal::Write(const void* data, std::uint32_t count)
{
    if (mForReading || !IsGood()) {
        return 0;
    }
    const char* bytes = static_cast<const char*>(data);
    if (count > WRITE_BUFFER_CAPACITY) {
        // Buffered bytes go out first to keep the file in the order of the calls.
        return FlushBuffer() && WriteOut(bytes, count) ? 1 : 0;
    }
    // With 8000 bytes held, a write of 200 would make 8200, so the 8000 are flushed and the buffer
    // then holds 200. Both numbers are at most 8192 here, so the sum cannot overflow.
    if (count + mBuffered > WRITE_BUFFER_CAPACITY && !FlushBuffer()) {
        return 0;
    }
    // Keeps memcpy from getting a null pointer with an empty write.
    if (count > 0) {
        std::memcpy(mWriteBuffer.data() + mBuffered, bytes, count);
    }
    mBuffered += count;
    return 1;
}

int StreamInternal::WriteLineEnd()
{
    // Text files end their lines the way this platform's text files do.
    return mTextMode ? Write("\n", 1) : Write("\r\n", 2);
}

void StreamInternal::Rewind()
{
    if (mFile == nullptr) {
        return;
    }
    if (!mForReading) {
        // Held bytes belong at the old position, so they must go out before the seek.
        FlushBuffer();
    }
    std::clearerr(mFile);
    std::fseek(mFile, 0, SEEK_SET);
    mBytesRead = 0;
    // mFailed is left set: rewinding does not undo a lost write, and Close still reports it.
    mAtEnd = false;
}

bool StreamInternal::Flush()
{
    if (mFile == nullptr || mForReading) {
        return mFile != nullptr;
    }
    FlushBuffer();
    if (std::fflush(mFile) != 0) {
        mFailed = true;
    }
    return !mFailed;
}

// Pushes everything to the disk and closes the file; false when any byte did not make it.
bool StreamInternal::Finish()
{
    // The sync comes before the rename in Commit, so the target's name is not given to data that
    // has not reached the disk.
    bool ok = Flush() && ::fsync(::fileno(mFile)) == 0;
    // fclose stands first so that it runs even when the flush or the sync failed.
    ok = std::fclose(mFile) == 0 && ok;
    mFile = nullptr;
    return ok;
}

// Puts the finished temporary file in place of the target, or throws it away.
bool StreamInternal::Commit()
{
    if (!Finish()) {
        sFailedWrites.fetch_add(1);
        logger_error << "Error! Could not write " << mTargetPath << "\n";
        if (!mTemporaryPath.empty()) {
            std::remove(mTemporaryPath.c_str());
        }
        return false;
    }
    // An append wrote to the target itself, so nothing is left to move.
    if (mTemporaryPath.empty()) {
        return true;
    }
    // Both names are in the same folder, so the rename swaps the file in one step and readers see
    // either the old content or the new.
    if (std::rename(mTemporaryPath.c_str(), mTargetPath.c_str()) != 0) {
        const int code = errno;
        sFailedWrites.fetch_add(1);
        logger_error << "Error! Could not replace " << mTargetPath << " - error code: " << code << "\n";
        std::remove(mTemporaryPath.c_str());
        return false;
    }
    return true;
}

bool StreamInternal::Close()
{
    if (mClosed) {
        return mCloseResult;
    }
    mClosed = true;
    if (mFile == nullptr) {
        // A stream that never opened reports failure.
        mCloseResult = false;
    } else if (mForReading) {
        std::fclose(mFile);
        mFile = nullptr;
    } else {
        mCloseResult = Commit();
    }
    mWriteBuffer = {};
    return mCloseResult;
}

} // namespace zoru::platform_impl
