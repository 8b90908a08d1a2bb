#!/usr/bin/env bash
# Fuzzes what the gun system reads back from the gun script (the gun functions a script calls during a
# shot: action records, projectiles, triggers, reloads, shot effects) with libFuzzer under the address
# and undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-gun-script.sh [seconds]   (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                          how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/gun-script}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The readers' own file is built with clang and the sanitizers; the rest comes from a plain g++ build
# of the libraries (see fuzz-entity.sh for why).
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" lua_host >/dev/null

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" $(pkg-config --cflags luajit) \
    "$root/tests/fuzz/gun_script_results_fuzz.cpp" "$root/source/lua/gun_script_functions.cpp" \
    -Wl,--start-group "$libs/source/lua/liblua_host.a" "$libs/source/components/libgameplay.a" \
    "$libs/source/physics/libphysics.a" "$libs/source/component_framework/libecs.a" \
    "$libs/source/procedural_utils/libworldgen.a" "$libs/source/grid/libgrid.a" \
    "$libs/source/reflection/libreflection.a" "$libs/zoru/source/game_utils/libas.a" \
    "$libs/zoru/source/zoru/libzoru.a" "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    $(pkg-config --libs luajit) -lbox2d -lpolyclipping -ltess2-tulip-5.4 -llz4 -lz -lstb \
    $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/gun_script_results_fuzz"

# Seeds: the committed corpus (a whole action record, one of numbers that are no numbers, a shot's
# calls, a recoil too large for its member, and every input that once found a fault; add a new finding
# there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/gun_script_results/* "$corpus/"

cd "$out"
./gun_script_results_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 "$corpus"
