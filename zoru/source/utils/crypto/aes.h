#pragma once
// AES-128 (FIPS-197: 128-bit key, 10 rounds) in three modes of operation: codebook (one block),
// block chaining and counter mode. Every operation works in place: the output overwrites the input.
// Nothing allocates; nothing here logs except the refusal of a partial chaining block.
//
// Deciphering (or enciphering: it is the same call) a whole buffer in counter mode:
//
//     AESContext ctx;
//     AESInitContextIV(ctx, key, counter); // key, counter: each the first 16 bytes of a buffer
//     AESCryptBufferCTR(ctx, data, length); // data: `length` bytes, transformed in place
//
// The counter block is a 128-bit big-endian number, incremented after each 16-byte keystream block.
// Each call starts a fresh keystream block at the context's current counter: when a call ends inside
// a block, the rest of that block's keystream is dropped and the next call on the same context goes on
// with the next counter value. A stream split over several calls therefore matches one single call only
// when every call but the last covers a multiple of 16 bytes. To transform a buffer independently of
// earlier calls, set the counter again first (`AESSetIV` or `AESInitContextIV`).

#include <cstdint>

constexpr uint32_t kAESBlockSize = 16;     // bytes per block, also the key and counter block size
constexpr uint32_t kAESRoundKeyCount = 11; // the initial key addition and ten rounds

// The cipher state, owned by the caller.
struct AESContext
{
    uint8_t round_keys[kAESRoundKeyCount * kAESBlockSize]; // the FIPS-197 key expansion, 176 bytes
    uint8_t iv[kAESBlockSize]; // chaining value (chaining mode) or counter block (counter mode)
};

// Expands the first 16 bytes at `key` into the round keys; `iv` is left as it is.
void AESInitContext(AESContext& ctx, const void* key);

// Expands the first 16 bytes at `key` and copies the first 16 bytes at `iv` into the context.
void AESInitContextIV(AESContext& ctx, const void* key, const void* iv);

// Copies the first 16 bytes at `iv` into the context; the round keys stay.
void AESSetIV(AESContext& ctx, const void* iv);

// Codebook mode: enciphers or deciphers the 16 bytes at `block` in place. `iv` is not used.
void AESEncryptBlockECB(const AESContext& ctx, void* block);
void AESDecryptBlockECB(const AESContext& ctx, void* block);

// Chaining mode over `length` bytes in place; `iv` holds the chaining value before the call and the
// last ciphertext block after it, so consecutive calls continue one chain. `length` must be a multiple
// of 16: any other length is refused with a logged error and changes nothing. A length of 0 changes
// nothing.
void AESEncryptBufferCBC(AESContext& ctx, void* buffer, uint32_t length);
void AESDecryptBufferCBC(AESContext& ctx, void* buffer, uint32_t length);

// Counter mode over `length` bytes in place; enciphers and deciphers alike. Advances `iv` by one for
// every keystream block used, i.e. by ceil(length / 16). See the top of this file for how calls chain.
void AESCryptBufferCTR(AESContext& ctx, void* buffer, uint32_t length);

// Counter mode runs on the processor's AES instructions where it has them (the same bytes, several
// times faster), else on tables. Setting this keeps it on the tables: for tests and benchmarks that
// compare the two. Not to be changed while another thread ciphers.
extern bool gAESPortableOnly;
bool AESHasProcessorInstructions();
