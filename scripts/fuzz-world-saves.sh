#!/usr/bin/env bash
# Fuzzes the binary records of a saved world (entities under the running and an older component schema,
# the stream information) with libFuzzer under the address and undefined-behaviour sanitizers, for a
# bounded time. Not part of `make test`.
#
#   scripts/fuzz-world-saves.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds,
#                                              FUZZ_JOBS how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/world-saves}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The readers' own files are built with clang and the sanitizers; the rest of the entity framework,
# the cell world, reflection and platform comes from a plain g++ build of the libraries.
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" ecs grid >/dev/null

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/world_save_records_fuzz.cpp" \
    "$root/source/component_framework/entityserializer/entity_binary.cpp" \
    "$root/source/game/application/stream_info_record.cpp" "$root/source/reflection/serializer.cpp" \
    -Wl,--start-group "$libs/source/component_framework/libecs.a" "$libs/source/grid/libgrid.a" \
    "$libs/source/reflection/libreflection.a" "$libs/zoru/source/zoru/libzoru.a" \
    "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/world_save_records_fuzz"

# Seeds: the committed corpus (an entity under each schema, a stream information, counts beyond the
# bytes, and every input that once found a fault; add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/world_save_records/* "$corpus/"

cd "$out"
./world_save_records_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 "$corpus"
