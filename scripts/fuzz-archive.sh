#!/usr/bin/env bash
# Fuzzes the packed archive's table reader with libFuzzer under the address and undefined-behaviour
# sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-archive.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken table invariant; the
# input that did it is left in the build folder as crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/archive}"
corpus="$out/corpus"
mkdir -p "$corpus"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/zoru/source" \
    "$root/tests/fuzz/archive_table_fuzz.cpp" \
    "$root/zoru/source/zoru/fileio/archive_table.cpp" \
    -lz -o "$out/archive_table_fuzz"

# Seeds: the committed corpus (an empty archive, one with two entries, and every input that once found
# a fault; add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/archive_table/* "$corpus/"

cd "$out"
./archive_table_fuzz -max_total_time="$seconds" -print_final_stats=1 "$corpus"
