#!/usr/bin/env bash
# Fuzzes the readers of the gun action table's records (the spawn table chests and card spots draw
# from, and the spawn table `-gun_actions` writes) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-gun-actions.sh [seconds]  (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                          how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/gun-actions}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The readers' own files are built with clang and the sanitizers; the rest comes from a plain g++ build
# of the libraries (see fuzz-entity.sh for why).
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" gameplay >/dev/null

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/gun_action_table_fuzz.cpp" "$root/source/component_updators/items/action_spawn_table.cpp" \
    "$root/source/gameplay_utils/gun_action_table.cpp" \
    "$root/source/debug/tools/gun_actions_export.cpp" "$root/source/debug/tools/tool_files.cpp" \
    -Wl,--start-group "$libs/source/components/libgameplay.a" "$libs/source/physics/libphysics.a" \
    "$libs/source/component_framework/libecs.a" "$libs/source/procedural_utils/libworldgen.a" \
    "$libs/source/grid/libgrid.a" "$libs/source/reflection/libreflection.a" \
    "$libs/zoru/source/game_utils/libas.a" "$libs/zoru/source/zoru/libzoru.a" \
    "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    -lbox2d -lpolyclipping -ltess2-tulip-5.4 -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/gun_action_table_fuzz"

# Seeds: the committed corpus (records as the shipped script registers them, odd weights, separators in
# members, levels past the table, and every input that once found a fault; add a new finding there,
# where `make test` replays it).
cp "$root"/tests/fuzz/corpus/gun_action_table/* "$corpus/"

cd "$out"
./gun_action_table_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 "$corpus"
