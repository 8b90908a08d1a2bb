#!/usr/bin/env bash
# Fuzzes the chunk file reader (the compressed container, then the chunk image: cells, material names,
# colours and bodies) with libFuzzer under the address and undefined-behaviour sanitizers, for a
# bounded time. Not part of `make test`.
#
#   scripts/fuzz-chunk.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/chunk}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The reader's own files are built with clang and the sanitizers; the rest of the cell world (material
# registry, cells, platform) comes from a plain g++ build of the libraries, one object per source so
# that the instrumented files replace theirs. clang 14 cannot constant-initialise the loggers' members
# with g++ 12's library, which is another reason the libraries stay g++ builds.
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" grid >/dev/null

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/chunk_file_fuzz.cpp" \
    "$root/source/grid/files/chunk_file.cpp" "$root/source/grid/files/chunk_palette.cpp" \
    "$root/source/grid/files/chunk_body_record.cpp" "$root/source/reflection/serializer.cpp" \
    -Wl,--start-group "$libs/source/grid/libgrid.a" "$libs/source/reflection/libreflection.a" \
    "$libs/zoru/source/zoru/libzoru.a" "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/chunk_file_fuzz"

# Seeds: the committed corpus (an empty payload, a raw 2 x 2 chunk, a 10 x 10 chunk as an LZ4 block,
# one with a flipped byte, and every input that once found a fault; add a new finding there, where
# `make test` replays it).
cp "$root"/tests/fuzz/corpus/chunk_file/* "$corpus/"

# The program's logger begins "logger.txt" in the working folder before the target can point it away.
cd "$out"
./chunk_file_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 "$corpus"
