#!/usr/bin/env bash
# Fuzzes the playback file reader (the lines, frames and records of a recorded or hand-written input
# file) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded time. Not
# part of `make test`.
#
#   scripts/fuzz-playback.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder as crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/playback}"
corpus="$out/corpus"
mkdir -p "$corpus"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/zoru/source" $(pkg-config --cflags sdl2) \
    "$root/tests/fuzz/playback_file_fuzz.cpp" \
    "$root/zoru/source/zoru/desktop/playback_file.cpp" \
    "$root/zoru/source/zoru/desktop/playback_record.cpp" \
    "$root/zoru/source/zoru/desktop/input_names.cpp" \
    "$root/zoru/source/utils/string/string_utils.cpp" \
    $(pkg-config --libs sdl2) \
    -o "$out/playback_file_fuzz"

# Seeds: the committed corpus (files of both recorder forms, names and numbers, and the damaged ones
# the reader refuses: frames out of order or too big, buttons and keys out of range, non-finite
# positions; add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/playback_file/* "$corpus/"

cd "$out"
./playback_file_fuzz -max_total_time="$seconds" -print_final_stats=1 "$corpus"
