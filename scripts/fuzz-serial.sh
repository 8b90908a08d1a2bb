#!/usr/bin/env bash
# Fuzzes the binary stream loader (records with strings, vectors, maps, nested records, and the raw
# primitives) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded time.
# Not part of `make test`.
#
#   scripts/fuzz-serial.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/serial}"
corpus="$out/corpus"
mkdir -p "$corpus"

utils="$root/zoru/source/utils"
reflection="$root/source/reflection"
# clang 14 cannot constant-initialise the loggers' std::string members with g++ 12's library, so the
# logger is built with g++ (uninstrumented: it is not under test) and linked in.
g++ -std=c++20 -g -O1 -I"$root/zoru/source" -c "$utils/logger/logger.cpp" -o "$out/logger.o"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/serial_loader_fuzz.cpp" "$root/source/grid/cells/config_explosion.cpp" \
    "$root/source/grid/cells/config_damage_critical.cpp" \
    "$reflection"/*.cpp \
    "$utils"/xml/*.cpp "$utils"/any/*.cpp "$utils"/string/*.cpp "$utils/kuvo_assert.cpp" \
    "$utils/crypto/aes.cpp" "$utils/math/color.cpp" "$out/logger.o" -lz \
    -o "$out/serial_loader_fuzz"

# Seeds: the committed corpus (an empty stream, a short well-formed one, and every input that once
# found a fault; add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/serial_loader/* "$corpus/"

# The program's logger begins "logger.txt" in the working folder before the target can point it away.
cd "$out"
./serial_loader_fuzz -max_total_time="$seconds" -malloc_limit_mb=256 -print_final_stats=1 \
    -close_fd_mask=1 "$corpus"
