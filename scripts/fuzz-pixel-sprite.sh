#!/usr/bin/env bash
# Fuzzes the reader of a saved pixel sprite's record (as a pixel-sprite component reads it from a binary
# entity: file, transform, flags, material and edited pixels) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-pixel-sprite.sh [seconds]   (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                             how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/pixel-sprite}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The reader's file is built with clang and the sanitizers; the cell world, display list, reflection and
# platform come from a plain g++ build of the libraries, one object per source so that the instrumented
# file replaces its own.
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" physics >/dev/null

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/pixel_sprite_record_fuzz.cpp" "$root/source/physics/pixel_sprite.cpp" \
    -Wl,--start-group "$libs/source/physics/libphysics.a" "$libs/source/grid/libgrid.a" \
    "$libs/source/reflection/libreflection.a" "$libs/zoru/source/game_utils/libas.a" \
    "$libs/zoru/source/zoru/libzoru.a" "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    -lbox2d -llz4 -lz -lpolyclipping -ltess2-tulip-5.4 -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/pixel_sprite_record_fuzz"

# Seeds: the committed corpus (an empty stream, records with and without a file and edited pixels, a
# path leaving the data folder, a size that wraps in 32 bits, and every input that once found a fault;
# add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/pixel_sprite_record/* "$corpus/"

cd "$out"
./pixel_sprite_record_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 "$corpus"
