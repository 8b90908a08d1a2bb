#include "utils/crypto/aes.h"
#include "utils/crypto/md5.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

#if TOLVEK_BENCH_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

std::vector<uint8_t> MakeBuffer(int64_t size)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    for (size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    return buffer;
}

constexpr uint8_t kBenchKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                                   0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
constexpr uint8_t kBenchCounter[16] = {0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7,
                                       0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff};

// Counter mode as the game runs it: on the processor's AES instructions where it has them.
void BM_AesCtr(benchmark::State& state)
{
    const uint8_t* key = kBenchKey;
    const uint8_t* counter = kBenchCounter;
    std::vector<uint8_t> buffer = MakeBuffer(state.range(0));
    AESContext ctx;
    for (auto _ : state) {
        AESInitContextIV(ctx, key, counter); // as a file reader does, once per buffer
        AESCryptBufferCTR(ctx, buffer.data(), static_cast<uint32_t>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AesCtr)->Arg(64 << 10)->Arg(1 << 20);

// Baseline: the same on the tables alone, as on a processor without AES instructions.
void BM_AesCtrTables(benchmark::State& state)
{
    std::vector<uint8_t> buffer = MakeBuffer(state.range(0));
    AESContext ctx;
    gAESPortableOnly = true;
    for (auto _ : state) {
        AESInitContextIV(ctx, kBenchKey, kBenchCounter);
        AESCryptBufferCTR(ctx, buffer.data(), static_cast<uint32_t>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    gAESPortableOnly = false;
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AesCtrTables)->Arg(64 << 10)->Arg(1 << 20);

#if TOLVEK_BENCH_OPENSSL
// Reference: openssl's libcrypto (Debian's) on the same buffers, its context made once per buffer too.
void BM_OpensslAesCtrReference(benchmark::State& state)
{
    std::vector<uint8_t> buffer = MakeBuffer(state.range(0));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int written = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, kBenchKey, kBenchCounter);
        EVP_EncryptUpdate(ctx, buffer.data(), &written, buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpensslAesCtrReference)->Arg(64 << 10)->Arg(1 << 20);
#endif

// Baseline: one XOR pass over the same buffer, the cost counter mode adds to its keystream.
void BM_XorPassBaseline(benchmark::State& state)
{
    std::vector<uint8_t> buffer = MakeBuffer(state.range(0));
    uint8_t pad[16] = {0x5a, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd};
    for (auto _ : state) {
        for (size_t i = 0; i < buffer.size(); ++i) {
            buffer[i] ^= pad[i % 16];
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_XorPassBaseline)->Arg(64 << 10)->Arg(1 << 20);

void BM_Md5(benchmark::State& state)
{
    const std::vector<uint8_t> buffer = MakeBuffer(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(md5(buffer.data(), static_cast<uint32_t>(buffer.size())));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Md5)->Arg(64 << 10)->Arg(1 << 20);

} // namespace
