/*
 * Derives the key and counter blocks from seeds and runs AES in counter mode over one unit at a
 * time. The key is made once, in the constructor; each CryptUnit call then rebuilds the context
 * from the unit's selector, so units can be read in any order.
 */
#include "zoru/fileio/archive_cipher.h"

#include "utils/random/seeded_random.h"

#include <array>

namespace zoru {

namespace {

// Little-endian, so the bytes do not depend on the machine.
void StoreKeyBlock(std::uint8_t (&out)[kAESBlockSize], std::uint32_t seed)
{
    std::array<int32_t, 4> words{};
    MakeArchiveKeyBlock(words, seed);
    for (std::size_t w = 0; w < words.size(); ++w) {
        // Unsigned, so the shifts below bring in zeros for negative words too. 0x11223344 is
        // stored as 44 33 22 11.
        const auto word = static_cast<std::uint32_t>(words[w]);
        for (std::size_t b = 0; b < 4; ++b) {
            out[w * 4 + b] = static_cast<std::uint8_t>(word >> (8 * b));
        }
    }
}

} // namespace

void MakeArchiveKey(std::uint8_t (&key)[kAESBlockSize], std::uint32_t seed)
{
    StoreKeyBlock(key, seed);
}

ArchiveCipher::ArchiveCipher(const ArchiveCipherSettings& settings) : mSettings(settings)
{
    MakeArchiveKey(mKey, mSettings.seed);
}

void ArchiveCipher::MakeCounterBlock(std::uint32_t selector)
{
    std::uint8_t counter[kAESBlockSize];
    StoreKeyBlock(counter, mSettings.seed + selector); // wraps modulo 2^32 by design
    AESInitContextIV(mContext, mKey, counter);
}

// The keystream restarts with each call, so a unit must be passed whole: a second part passed
// separately would not decipher.
void ArchiveCipher::CryptUnit(std::uint32_t selector, std::uint8_t* bytes, std::uint32_t length)
{
    MakeCounterBlock(selector);
    AESCryptBufferCTR(mContext, bytes, length);
}

void ArchiveCipher::DecipherArchiveHeader(std::uint8_t* bytes, std::uint32_t length)
{
    CryptUnit(mSettings.header_selector, bytes, length);
}

void ArchiveCipher::DecipherArchiveTable(std::uint8_t* bytes, std::uint32_t length)
{
    CryptUnit(mSettings.table_selector, bytes, length);
}

} // namespace zoru
