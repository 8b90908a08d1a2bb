#pragma once
// The packed data archive's cipher: AES-128 in counter mode. The 16-byte key and every unit's initial
// counter block are four words drawn from a seeded generator (MakeArchiveKeyBlock): the key from the
// built-in seed, a counter block from the seed plus the unit's counter selector. The header and the
// table have fixed selectors; each entry's selector is its record number.
//
// The packer and the archive device must use the same settings; an archive written with other
// settings reads as damaged. Enciphering and deciphering are the same operation.

#include "utils/crypto/aes.h"

#include <cstdint>

namespace zoru {

// The built-in values, kept here only. Whoever needs other values passes ArchiveCipherSettings.
constexpr std::uint32_t ARCHIVE_CIPHER_SEED = 0x2f6a1c53;
// Far above any record number, so that no entry shares a counter block with the header or table.
constexpr std::uint32_t ARCHIVE_HEADER_SELECTOR = 0x40000000;
constexpr std::uint32_t ARCHIVE_TABLE_SELECTOR = 0x40000001;

struct ArchiveCipherSettings
{
    std::uint32_t seed = ARCHIVE_CIPHER_SEED;
    std::uint32_t header_selector = ARCHIVE_HEADER_SELECTOR;
    std::uint32_t table_selector = ARCHIVE_TABLE_SELECTOR;
};

// The 16-byte key: the key block of `seed`, each word stored little-endian.
void MakeArchiveKey(std::uint8_t (&key)[kAESBlockSize], std::uint32_t seed);

// Cipher state of one archive. Not thread-safe: every unit re-initialises the context, so callers
// that share one serialise their calls.
class ArchiveCipher
{
public:
    explicit ArchiveCipher(const ArchiveCipherSettings& settings = {});

    // Transforms `length` bytes in place, keystream starting at the selector's counter block.
    void CryptUnit(std::uint32_t selector, std::uint8_t* bytes, std::uint32_t length);
    // The header (the archive's first 16 bytes) and the table, with their fixed selectors.
    void DecipherArchiveHeader(std::uint8_t* bytes, std::uint32_t length);
    void DecipherArchiveTable(std::uint8_t* bytes, std::uint32_t length);

private:
    // Sets up the context with the key and the selector's initial counter block.
    void MakeCounterBlock(std::uint32_t selector);

    ArchiveCipherSettings mSettings;
    std::uint8_t mKey[kAESBlockSize] = {};
    AESContext mContext = {};
};

} // namespace zoru
