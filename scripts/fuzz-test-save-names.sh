#!/usr/bin/env bash
# Fuzzes the names of the developer's prepared player files (the folder entries the test-save browser
# offers and the start a name gives) with libFuzzer under the address and undefined-behaviour
# sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-test-save-names.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder as crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/test-save-names}"
corpus="$out/corpus"
mkdir -p "$corpus"

# clang 14 cannot constant-initialise the loggers' std::string members with g++ 12's library, so the
# logger (a refused start is logged) is built with g++, uninstrumented, and linked in.
g++ -std=c++20 -g -O1 -I"$root/zoru/source" -c "$root/zoru/source/utils/logger/logger.cpp" -o "$out/logger.o"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/test_save_names_fuzz.cpp" \
    "$root/source/game/application/menus/test_save_names.cpp" \
    "$root/zoru/source/utils/string/string_utils.cpp" \
    "$out/logger.o" \
    -o "$out/test_save_names_fuzz"

# Seeds: the committed corpus (the shipped names, a four-part name, names that climb out of the folder,
# numbers beyond the int range and signs alone; add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/test_save_names/* "$corpus/"

cd "$out"
./test_save_names_fuzz -max_total_time="$seconds" -print_final_stats=1 "$corpus"
