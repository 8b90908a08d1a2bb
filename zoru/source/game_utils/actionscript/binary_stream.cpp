/*
 * Reads and writes values through the same IO calls, so one serialising function serves both
 * directions. Saving appends to mBytes; loading copies from mPosition onwards. The first failure
 * sticks: later reads leave their targets unchanged, so callers can check once at the end.
 */
#include "game_utils/actionscript/binary_stream.h"

#include "utils/logger/logger.h"

#include <bit>
#include <cstring>

namespace as {

namespace {

void AppendBigEndian(std::string& out, std::uint32_t bits)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((bits >> shift) & 0xFFu));
    }
}

std::uint32_t ReadBigEndian(const unsigned char* bytes)
{
    // Widening to 32 unsigned bits before shifting keeps a top byte of 0x80 or more out of an
    // int's sign bit.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

} // namespace

void BinaryStream::Fail(const std::string& why)
{
    if (!mFailed) {
        logger_error << "Error! Binary data refused: " << why << "\n";
    }
    mFailed = true;
}

bool BinaryStream::Take(void* out, std::size_t size)
{
    if (mFailed) {
        return false;
    }
    // Subtracting cannot wrap, since mPosition moves only after a check like this one; adding a
    // huge size to it could.
    if (mBytes.size() - mPosition < size) {
        Fail("the data ends early");
        return false;
    }
    std::memcpy(out, mBytes.data() + mPosition, size);
    mPosition += size;
    return true;
}

void BinaryStream::IO(int& value)
{
    if (IsSaving()) {
        AppendBigEndian(mBytes, static_cast<std::uint32_t>(value));
        return;
    }
    unsigned char bytes[4];
    if (Take(bytes, 4)) {
        value = static_cast<int>(ReadBigEndian(bytes));
    }
}

void BinaryStream::IO(float& value)
{
    if (IsSaving()) {
        AppendBigEndian(mBytes, std::bit_cast<std::uint32_t>(value));
        return;
    }
    unsigned char bytes[4];
    if (Take(bytes, 4)) {
        value = std::bit_cast<float>(ReadBigEndian(bytes));
    }
}

void BinaryStream::IO(bool& value)
{
    if (IsSaving()) {
        mBytes.push_back(value ? 1 : 0);
        return;
    }
    char byte = 0;
    if (Take(&byte, 1)) {
        value = byte != 0;
    }
}

void BinaryStream::IO(std::string& value)
{
    int length = static_cast<int>(value.size());
    IO(length);
    if (IsSaving()) {
        mBytes.append(value);
        return;
    }
    // After a failed read, length still holds the old string's size and must not be used.
    if (mFailed || !CanHold(length, 1)) {
        return;
    }
    value.assign(mBytes, mPosition, static_cast<std::size_t>(length));
    mPosition += static_cast<std::size_t>(length);
}

bool BinaryStream::CanHold(int count, int bytes_each)
{
    if (IsSaving()) {
        return true;
    }
    if (mFailed) {
        return false;
    }
    const std::size_t left = mBytes.size() - mPosition;
    // The product is taken in 64 bits so that it cannot overflow. Three records of 29 bytes need
    // 87, so 80 bytes left refuses them; a count of 0 passes.
    if (count < 0 || static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(bytes_each) > left) {
        Fail("a count of " + std::to_string(count) + " cannot follow in the " + std::to_string(left) +
             " bytes left");
        return false;
    }
    return true;
}

} // namespace as
