/*
 * Packs and unpacks single FastLZ blocks, which mix literal runs with matches that copy earlier
 * output. The compressor finds matches through a hash table of recent positions and hands them to
 * `BlockWriter`, which encodes them. Level 1 serves inputs below 64 KiB; level 2 adds longer
 * matches and distances. The decompressor reads the level from the first byte and checks each
 * instruction against both buffers.
 */
#include "grid/files/fastlz_block.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace grid {

namespace {

constexpr std::size_t kMaxLiteralRun = 32;
constexpr std::size_t kNearDistance = 8192; // distances 1 .. 8192 fit the 13-bit field
constexpr std::size_t kFarDistance = kNearDistance + 65535;
// The longest match with a single extra length byte: 9 + 255.
constexpr std::size_t kLevel1MaxMatch = 264;
constexpr int kHashBits = 14;

uint32_t Hash3(const uint8_t* p)
{
    const uint32_t v = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    // Keeps the top 14 bits of the product, so the result is below 16384, the size of the
    // compressor's table.
    return (v * 2654435761u) >> (32 - kHashBits);
}

class BlockWriter
{
public:
    explicit BlockWriter(int level) : mLevel(level) {}

    // Control bytes below 32 mean literals and hold the count minus one: 40 bytes become a run of
    // 32 (byte 31) and one of 8 (byte 7). A count of 0 writes nothing, as between two adjacent
    // matches.
    void Literals(const uint8_t* from, std::size_t count)
    {
        while (count > 0) {
            const std::size_t run = count < kMaxLiteralRun ? count : kMaxLiteralRun;
            mOut.push_back(static_cast<char>(run - 1));
            mOut.append(reinterpret_cast<const char*>(from), run);
            from += run;
            count -= run;
        }
    }

    // length >= 3; distance 1 .. 8192 (level 1) or 1 .. 8192 + 65535 (level 2).
    void Match(std::size_t length, std::size_t distance)
    {
        const std::size_t code = distance - 1;
        // Level 2 keeps the largest 13-bit value, 8191, as the mark of a far match, so distance
        // 8192 already takes the far form, with an extra of 0.
        const bool far = mLevel == 2 && code >= kNearDistance - 1;
        const std::size_t near = far ? kNearDistance - 1 : code;
        const std::size_t field = length - 2 < 7 ? length - 2 : 7;
        mOut.push_back(static_cast<char>((field << 5) | (near >> 8)));
        if (field == 7) {
            std::size_t rest = length - 9;
            // At level 2 a length of 300 leaves 291, written as 255 and 36. A rest of exactly 255
            // needs a closing 0, because the reader goes on after each 255.
            for (; mLevel == 2 && rest >= 255; rest -= 255) {
                mOut.push_back(static_cast<char>(255));
            }
            mOut.push_back(static_cast<char>(rest));
        }
        mOut.push_back(static_cast<char>(near & 0xff));
        if (far) {
            // Distance 10000 has the code 9999 and an extra of 1808, stored as the bytes 7 and 16,
            // high byte first.
            const std::size_t extra = code - (kNearDistance - 1);
            mOut.push_back(static_cast<char>(extra >> 8));
            mOut.push_back(static_cast<char>(extra & 0xff));
        }
    }

    std::string Finish()
    {
        // The level goes into the top three bits of the first control byte. They are free because
        // a block starts with a literal run.
        if (mLevel == 2 && !mOut.empty()) {
            mOut[0] = static_cast<char>(static_cast<uint8_t>(mOut[0]) | (1 << 5));
        }
        return std::move(mOut);
    }

private:
    int mLevel;
    std::string mOut;
};

} // namespace

std::string FastLzCompress(const std::string& input)
{
    const int level = input.size() < 65536 ? 1 : 2;
    const std::size_t max_distance = level == 1 ? kNearDistance : kFarDistance;
    const auto* data = reinterpret_cast<const uint8_t*>(input.data());
    const std::size_t n = input.size();
    std::vector<int64_t> last_seen(std::size_t{1} << kHashBits, -1);
    BlockWriter writer(level);
    std::size_t anchor = 0;
    std::size_t pos = 0;
    // The block's first instruction is a literal run: nothing is matched at position 0.
    while (pos + 3 <= n) {
        const uint32_t h = Hash3(data + pos);
        const int64_t candidate = last_seen[h];
        last_seen[h] = static_cast<int64_t>(pos);
        const std::size_t distance = candidate < 0 ? 0 : pos - static_cast<std::size_t>(candidate);
        // Different bytes can share a hash, so the three bytes are compared. The test for a
        // negative candidate has to come first, as it keeps the comparison inside the input.
        if (pos == 0 || candidate < 0 || distance > max_distance ||
            std::memcmp(data + candidate, data + pos, 3) != 0) {
            ++pos;
            continue;
        }
        std::size_t length = 3;
        const std::size_t limit = level == 1 ? kLevel1MaxMatch : n - pos;
        // The match may run past `pos` into its own bytes: a long run of one value becomes a match
        // at distance 1.
        while (pos + length < n && length < limit && data[candidate + length] == data[pos + length]) {
            ++length;
        }
        // A far match costs four bytes and more: only worth it for five bytes or more.
        if (distance >= kNearDistance && length < 5) {
            ++pos;
            continue;
        }
        writer.Literals(data + anchor, pos - anchor);
        writer.Match(length, distance);
        pos += length;
        anchor = pos;
        if (pos >= 2 && pos + 1 < n) {
            // Enters a position near the match's end, as those inside it are otherwise skipped.
            // The hash reads up to `pos`, which must lie inside the input.
            last_seen[Hash3(data + pos - 2)] = static_cast<int64_t>(pos - 2);
        }
    }
    writer.Literals(data + anchor, n - anchor);
    return writer.Finish();
}

bool FastLzDecompress(const char* block, std::size_t block_size, std::size_t size, std::string& output)
{
    output.assign(size, '\0');
    const auto* ip = reinterpret_cast<const uint8_t*>(block);
    const uint8_t* const end = ip + block_size;
    std::size_t op = 0;
    const auto fail = [&output] {
        output.clear();
        return false;
    };
    if (block_size == 0) {
        return size == 0 ? true : fail();
    }
    const int level = (ip[0] >> 5) + 1;
    if (level > 2) {
        return fail();
    }
    // The mask removes the level bits, so the first instruction is always read as a literal run.
    std::size_t ctrl = *ip++ & 31;
    for (;;) {
        if (ctrl >= 32) {
            // Traces the length back: field 7 gives 6, the bytes 255 and 36 make it 297, and the 3
            // added below give 300.
            std::size_t length = (ctrl >> 5) - 1;
            const std::size_t high = (ctrl & 31) << 8;
            if (length == 6) {
                uint8_t code = 0;
                do {
                    if (ip >= end) {
                        return fail();
                    }
                    code = *ip++;
                    length += code;
                } while (level == 2 && code == 255);
            }
            if (ip >= end) {
                return fail();
            }
            const uint8_t low = *ip++;
            length += 3;
            std::size_t distance = high + low + 1;
            // At level 1 the same bits are a plain distance of 8192.
            if (level == 2 && low == 255 && high == (31u << 8)) {
                if (end - ip < 2) {
                    return fail();
                }
                distance = kNearDistance + ((std::size_t{ip[0]} << 8) | ip[1]);
                ip += 2;
            }
            // A match may not reach back before the output's start. `op` never exceeds `size`, so
            // the subtraction cannot wrap.
            if (distance > op || length > size - op) {
                return fail();
            }
            // Copies byte by byte because source and target may overlap: distance 1 repeats the
            // last byte, which a block copy would not do reliably.
            for (std::size_t i = 0; i < length; ++i, ++op) {
                output[op] = output[op - distance];
            }
        } else {
            const std::size_t run = ctrl + 1;
            if (run > static_cast<std::size_t>(end - ip) || run > size - op) {
                return fail();
            }
            std::memcpy(output.data() + op, ip, run);
            ip += run;
            op += run;
        }
        if (ip >= end) {
            break;
        }
        ctrl = *ip++;
    }
    // A block that ends cleanly but yields too few bytes fails too.
    return op == size ? true : fail();
}

} // namespace grid
