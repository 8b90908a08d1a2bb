#!/usr/bin/env bash
# Fuzzes the picture readers (the size check from the header, the decoding through the file system,
# the image cache) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded
# time. Not part of `make test`.
#
#   scripts/fuzz-images.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a picture over the cap; the input that did it is left in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/images}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The readers' files are built with clang and the sanitizers; the rest of the platform comes from a
# plain g++ build of the libraries, one object per source so that the instrumented files replace theirs.
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" zoru >/dev/null

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" \
    "$root/tests/fuzz/image_file_fuzz.cpp" "$root/zoru/source/zoru/image_file.cpp" \
    "$root/zoru/source/zoru/fileio/image_cache.cpp" \
    -Wl,--start-group "$libs/zoru/source/zoru/libzoru.a" "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/image_file_fuzz"

# Seeds: the committed corpus (small PNG and BMP pictures, headers naming huge pictures, a picture one
# pixel over the cap, cut and damaged files, and every input that once found a fault; add a new finding
# there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/image_file/* "$corpus/"

cd "$out"
./image_file_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 "$corpus"
