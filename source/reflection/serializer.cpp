/*
 * Turns primitives into bytes and back, then builds transforms and component headers on top of
 * that. On the saving side the fixed-width numbers go through AppendBits and single bytes are
 * pushed directly; on the loading side ReadBits feeds the numeric and char reads, and strings and
 * bools build on those. Loader reads share a position and a sticky failure flag, so a caller can
 * run a whole sequence and test HasFailed once at the end. Fields carry no names, so both
 * directions must visit them in the same order and widths.
 */
#include "reflection/serializer.h"

#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace network_utils {

namespace {

// Emits the low `width` bytes of bits, highest first: 0x01020304 with width 4 uses shifts 24, 16,
// 8, 0 and appends 01 02 03 04.
void AppendBits(std::string& buffer, std::uint64_t bits, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        buffer.push_back(static_cast<char>((bits >> shift) & 0xffu));
    }
}

} // namespace

// [SECTION] Saver

void CSerialSaver::IO(std::string& value)
{
    auto length = static_cast<unsigned int>(value.size());
    IO(length);
    // Appends the narrowed length rather than value.size(), so the prefix and the bytes after it
    // agree. An empty string is just four zero bytes.
    mBuffer.append(value.data(), length);
}

void CSerialSaver::IO(bool& value)
{
    char byte = value ? 1 : 0;
    IO(byte);
}

void CSerialSaver::IO(double& value)
{
    // The bit pattern is stored, not a rounded or printed number, so negative zero and infinities
    // survive the trip.
    AppendBits(mBuffer, std::bit_cast<std::uint64_t>(value), 8);
}

void CSerialSaver::IO(float& value)
{
    AppendBits(mBuffer, std::bit_cast<std::uint32_t>(value), 4);
}

void CSerialSaver::IO(std::int64_t& value)
{
    AppendBits(mBuffer, static_cast<std::uint64_t>(value), 8);
}

void CSerialSaver::IO(std::uint64_t& value)
{
    AppendBits(mBuffer, value, 8);
}

void CSerialSaver::IO(int& value)
{
    AppendBits(mBuffer, static_cast<std::uint32_t>(value), 4);
}

void CSerialSaver::IO(unsigned int& value)
{
    AppendBits(mBuffer, value, 4);
}

void CSerialSaver::IO(char& value)
{
    mBuffer.push_back(value);
}

// [SECTION] Loader

CSerialLoader::CSerialLoader(const std::string& data) : mData(data)
{
    if (mData.size() > std::numeric_limits<std::uint32_t>::max()) {
        logger_error << "Error! Serial loader - stream of " << mData.size() << " bytes is too large\n";
        // mSize is still 0 here, so Remaining() also reports nothing to read.
        mFailed = true;
        return;
    }
    mSize = static_cast<std::uint32_t>(mData.size());
}

// On failure neither bits nor mPosition changes, which is why the callers assign their value only
// on success and keep the old one otherwise. mPosition never passes mSize, so the subtraction in
// Remaining() cannot wrap.
bool CSerialLoader::ReadBits(std::uint32_t width, std::uint64_t& bits)
{
    if (mFailed) {
        return false;
    }
    if (Remaining() < width) {
        mFailed = true;
        return false;
    }
    bits = 0;
    for (std::uint32_t i = 0; i < width; ++i) {
        // Without the unsigned cast, a byte such as 0xff would sign-extend where char is signed
        // and overwrite the higher bytes already gathered.
        bits = (bits << 8) | static_cast<unsigned char>(mData[mPosition + i]);
    }
    mPosition += width;
    return true;
}

void CSerialLoader::IO(std::string& value)
{
    unsigned int length = 0;
    IO(length);
    if (mFailed) {
        return;
    }
    // Must precede assign, which would quietly copy a shorter string when too few bytes remain,
    // while mPosition would still advance by the full length. On failure value keeps its old
    // content, though the four length bytes are consumed.
    if (Remaining() < length) {
        logger_error << "Error! Serial loader - string of " << length << " bytes with only " << Remaining()
                     << " bytes left\n";
        mFailed = true;
        return;
    }
    value.assign(mData, mPosition, length);
    mPosition += length;
}

void CSerialLoader::IO(bool& value)
{
    char byte = 0;
    IO(byte);
    if (!mFailed) {
        value = byte != 0;
    }
}

void CSerialLoader::IO(double& value)
{
    std::uint64_t bits = 0;
    if (ReadBits(8, bits)) {
        value = std::bit_cast<double>(bits);
    }
}

void CSerialLoader::IO(float& value)
{
    std::uint64_t bits = 0;
    if (ReadBits(4, bits)) {
        // bit_cast needs equal sizes, hence the narrowing to 32 bits first.
        value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    }
}

void CSerialLoader::IO(std::int64_t& value)
{
    std::uint64_t bits = 0;
    if (ReadBits(8, bits)) {
        value = static_cast<std::int64_t>(bits);
    }
}

void CSerialLoader::IO(std::uint64_t& value)
{
    std::uint64_t bits = 0;
    if (ReadBits(8, bits)) {
        value = bits;
    }
}

void CSerialLoader::IO(int& value)
{
    std::uint64_t bits = 0;
    if (ReadBits(4, bits)) {
        value = static_cast<int>(static_cast<std::uint32_t>(bits));
    }
}

void CSerialLoader::IO(unsigned int& value)
{
    std::uint64_t bits = 0;
    if (ReadBits(4, bits)) {
        value = static_cast<unsigned int>(bits);
    }
}

void CSerialLoader::IO(char& value)
{
    std::uint64_t bits = 0;
    if (ReadBits(1, bits)) {
        value = static_cast<char>(bits);
    }
}

bool CSerialLoader::CanHold(std::uint32_t count, std::uint32_t bytes_each)
{
    if (mFailed) {
        return false;
    }
    // The product is taken in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32 bits
    // and seem to fit. Nothing is consumed, and a count of 0 passes.
    if (static_cast<std::uint64_t>(count) * bytes_each <= Remaining()) {
        return true;
    }
    logger_error << "Error! Serial loader - count of " << count << " elements with only " << Remaining()
                 << " bytes left\n";
    mFailed = true;
    return false;
}

} // namespace network_utils

// [SECTION] Member forms

namespace {

float AngleOf(const kuvo::math::CMat22& rotation)
{
    return static_cast<float>(std::atan2(static_cast<double>(rotation.ex.y), static_cast<double>(rotation.ex.x)));
}

// Exact comparison is intended, since a near match would not keep saved bits stable. A NaN entry
// matches nothing.
bool SameMatrix(const kuvo::math::CMat22& a, const kuvo::math::CMat22& b)
{
    return a.ex.x == b.ex.x && a.ex.y == b.ex.y && a.ey.x == b.ey.x && a.ey.y == b.ey.y;
}

// The float nearest the rotation's angle (within a few steps of a float, the nearer below on a tie)
// whose sine and cosine give the rotation back exactly; nothing when none does.
std::optional<float> ReproducingAngle(const kuvo::math::CMat22& rotation)
{
    constexpr int kMostSteps = 8;
    const float angle = AngleOf(rotation);
    float below = angle;
    float above = angle;
    // Step 0 tries the angle itself; each later step moves one float further out on both sides,
    // giving up to 17 distinct candidates.
    for (int step = 0; step <= kMostSteps; ++step) {
        for (const float candidate : {below, above}) {
            if (SameMatrix(kuvo::math::CMat22::FromAngle(candidate), rotation)) {
                return candidate;
            }
        }
        below = std::nextafter(below, -std::numeric_limits<float>::infinity());
        above = std::nextafter(above, std::numeric_limits<float>::infinity());
    }
    return std::nullopt;
}

// The angle of a rotation as it is saved. Read back, an angle becomes a matrix of rounded sines and
// cosines, whose own angle may lie some steps of a float off; the angle saved is one that gives its
// matrix back exactly and is chosen from that matrix alone, so that a saved angle read and saved again
// keeps its bits. A rotation no angle gives (one read from far past a turn, or not a rotation at all)
// is saved as the angle its own angle's matrix gives back.
float StableAngleOf(const kuvo::math::CMat22& rotation)
{
    const float angle = AngleOf(rotation);
    // A NaN in ex gives a NaN angle, for which stepping to neighbouring floats is pointless.
    if (!std::isfinite(angle)) {
        return angle;
    }
    if (const std::optional<float> exact = ReproducingAngle(rotation)) {
        return *exact;
    }
    return ReproducingAngle(kuvo::math::CMat22::FromAngle(angle)).value_or(angle);
}

} // namespace

void network_utils::impl::SerializeTransform(ComponentSerializer& serializer,
                                             kuvo::math::CXForm<float>& transform)
{
    serializer.IO(transform.position);
    serializer.IO(transform.scale);
    float angle = StableAngleOf(transform.rotation);
    serializer.IO(angle);
    // Runs when saving too, so the live transform takes on the same rounded rotation a reader will
    // rebuild. If the load failed, angle still holds the value derived from the current rotation.
    transform.rotation.SetAngle(angle);
}

// [SECTION] Component header

std::string TagMaskToText(std::uint64_t mask, const IComponentTagRegistry& registry)
{
    if (mask == 0) {
        return "";
    }
    const std::vector<std::string> names = registry.GetTagNames();
    std::string text;
    // With names a, b, c, mask 5 gives "a,c". The limit of 64 keeps the shift defined, and set
    // bits past the last name are dropped.
    for (std::size_t bit = 0; bit < 64 && bit < names.size(); ++bit) {
        if ((mask >> bit) & 1u) {
            if (!text.empty()) {
                text += ",";
            }
            text += names[bit];
        }
    }
    return text;
}

std::uint64_t TagTextToMask(const std::string& text, IComponentTagRegistry& registry, bool trim)
{
    std::uint64_t mask = 0;
    if (text.empty()) {
        return mask;
    }
    for (const std::string& piece : kuvo::Split(",", text)) {
        // Names, not bit positions, link the stream to the registry, so a tag saved from bit 2 may
        // come back as bit 5 if this registry orders it differently.
        mask |= registry.GetTag(trim ? kuvo::RemoveWhiteSpace(piece) : piece);
    }
    return mask;
}

void SerializeComponentHeader(network_utils::ISerializer* serializer, bool& enabled, std::uint64_t& tags,
                              IComponentTagRegistry& registry)
{
    char mark = 1;
    serializer->IO(mark);
    serializer->IO(enabled);
    std::string text = serializer->IsSaving() ? TagMaskToText(tags, registry) : std::string();
    serializer->IO(text);
    // After a failed read, tags stays as it was and no name reaches the registry, although enabled
    // may already have been overwritten. On success existing bits remain: tags 1 with a read mask
    // of 4 becomes 5.
    if (serializer->IsLoading() && !serializer->HasFailed()) {
        tags |= TagTextToMask(text, registry, false);
    }
}
