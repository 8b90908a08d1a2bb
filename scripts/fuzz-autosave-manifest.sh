#!/usr/bin/env bash
# Fuzzes the manifest of an autosave set (read back from the save folder at a start after a killed
# session) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded time. Not
# part of `make test`.
#
#   scripts/fuzz-autosave-manifest.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder as crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/autosave-manifest}"
corpus="$out/corpus"
mkdir -p "$corpus"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/autosave_manifest_fuzz.cpp" \
    "$root/source/game/application/autosave_manifest.cpp" \
    -o "$out/autosave_manifest_fuzz"

# Seeds: the committed corpus (a whole manifest, a cut one, paths that climb out of the set or start at
# the root, an empty set; add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/autosave_manifest/* "$corpus/"

cd "$out"
./autosave_manifest_fuzz -max_total_time="$seconds" -print_final_stats=1 "$corpus"
