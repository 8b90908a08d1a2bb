#!/usr/bin/env bash
# Fuzzes the ragdoll-file reader (a list of part images, the pictures it names, the caps on the parts
# and on the joints of a pair) with libFuzzer under the address and undefined-behaviour sanitizers, for
# a bounded time. Not part of `make test`.
#
#   scripts/fuzz-ragdoll.sh [seconds]    (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a description beyond its caps; the input that did it is left in the build
# folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/ragdoll}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The reader's files and the picture readers under it are built with clang and the sanitizers; the
# rest comes from a plain g++ build of the libraries (see fuzz-entity.sh for why).
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" gameplay >/dev/null

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/ragdoll_file_fuzz.cpp" "$root/source/component_updators/physics/ragdoll_files.cpp" \
    "$root/zoru/source/zoru/image_file.cpp" "$root/zoru/source/zoru/fileio/image_cache.cpp" \
    -Wl,--start-group "$libs/source/components/libgameplay.a" "$libs/source/physics/libphysics.a" \
    "$libs/source/component_framework/libecs.a" "$libs/source/procedural_utils/libworldgen.a" \
    "$libs/source/grid/libgrid.a" "$libs/source/reflection/libreflection.a" \
    "$libs/zoru/source/game_utils/libas.a" "$libs/zoru/source/zoru/libzoru.a" \
    "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    -lbox2d -lpolyclipping -ltess2-tulip-5.4 -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/ragdoll_file_fuzz"

# Seeds: the committed corpus (lists of overlapping parts, a mirrored one, one beyond the caps, a
# missing and a broken picture, CR LF lines, and every input that once found a fault; add a new finding
# there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/ragdoll_file/* "$corpus/"

cd "$out"
./ragdoll_file_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 "$corpus"
