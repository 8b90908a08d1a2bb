#pragma once
// as::BinaryStream: the big-endian byte stream of the display list's binary files (fonts, legacy
// animations): 4-byte two's-complement integers, 4-byte IEEE floats, 1-byte booleans, strings as a
// 4-byte length and the bytes. One operation per type writes on a saving stream and overwrites the
// value on a loading one, so writer and reader run the same code:
//
//     as::BinaryStream saver;                    // saving
//     font.SerializeBinary(saver);
//     as::BinaryStream loader(saver.GetBytes()); // loading
//     copy.SerializeBinary(loader);
//     if (loader.HasFailed()) { ...short or damaged file... }
//
// A loader never trusts a size it reads: a string length or a list count that the bytes left cannot
// hold fails the load with a logged error before anything is allocated. After a failure every read
// leaves its value unchanged. (The reflection layer has the game's full stream; the display list
// sits below it and keeps this small one.)

#include <cstdint>
#include <string>
#include <utility>

namespace as {

class BinaryStream
{
public:
    // A saving stream.
    BinaryStream() = default;
    // A loading stream over its own copy of the bytes, from the first byte.
    explicit BinaryStream(std::string bytes) : mBytes(std::move(bytes)), mLoading(true) {}

    bool IsSaving() const { return !mLoading; }
    bool IsLoading() const { return mLoading; }
    bool HasFailed() const { return mFailed; }
    const std::string& GetBytes() const { return mBytes; }

    void IO(int& value);
    void IO(float& value);
    void IO(bool& value);
    void IO(std::string& value);

    // Whether `count` items of at least `bytes_each` bytes can still follow. A negative count or one
    // the rest of the data cannot hold logs an error and fails the stream. A saver always can.
    bool CanHold(int count, int bytes_each);

private:
    bool Take(void* out, std::size_t size);
    void Fail(const std::string& why);

    std::string mBytes;
    std::size_t mPosition = 0;
    bool mLoading = false;
    bool mFailed = false;
};

} // namespace as
