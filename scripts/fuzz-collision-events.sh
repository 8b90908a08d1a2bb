#!/usr/bin/env bash
# Fuzzes the collision sound table's reader ("data/audio/material_relations.csv") with libFuzzer under
# the address and undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-collision-events.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash or a sanitizer report; the input that did it is left in
# the build folder as crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/collision-events}"
corpus="$out/corpus"
mkdir -p "$corpus"

# clang 14 cannot constant-initialise the loggers' std::string members with g++ 12's library, so the
# logger is built with g++ (uninstrumented: it is not under test) and linked in.
g++ -std=c++20 -g -O1 -I"$root/zoru/source" -c "$root/zoru/source/utils/logger/logger.cpp" -o "$out/logger.o"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/collision_event_table_fuzz.cpp" \
    "$root/source/physics/collision_event_table.cpp" "$out/logger.o" \
    -o "$out/collision_event_table_fuzz"

cp "$root"/tests/fuzz/corpus/collision_event_table/* "$corpus/"

cd "$out"
./collision_event_table_fuzz -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=1 "$corpus"
