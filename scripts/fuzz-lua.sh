#!/usr/bin/env bash
# Fuzzes the script loader (reading a script file through the file system and compiling it in text
# mode, and the lister of a file's functions) and the script sandbox (running it under the time and
# memory limits) with libFuzzer under the address and undefined-behaviour
# sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-lua.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS how
#                                       many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder as crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/lua}"
libs="$out/libs"
mkdir -p "$out"

# The loader is built with clang and the sanitizers; the platform and base libraries come from a plain
# g++ build (clang 14 cannot constant-initialise the loggers' members with g++ 12's library).
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" zoru kuvo >/dev/null
link=(-Wl,--start-group "$libs/zoru/source/zoru/libzoru.a" "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group
      $(pkg-config --libs luajit) -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy))

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" $(pkg-config --cflags luajit) \
    "$root/tests/fuzz/script_loader_fuzz.cpp" "$root/source/lua/lua_script_loading.cpp" \
    "$root/source/lua/script_sandbox.cpp" "${link[@]}" \
    -o "$out/script_loader_fuzz"

# Seeds: the committed corpus (small scripts, and every input that once found a fault; add a new
# finding there, where `make test` replays it).
mkdir -p "$out/corpus"
cp "$root"/tests/fuzz/corpus/script_loader/* "$out/corpus/"

cd "$out"
./script_loader_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 -close_fd_mask=1 \
    corpus
