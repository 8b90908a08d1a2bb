#!/usr/bin/env bash
# Fuzzes the XML parser (and the writer's round trip) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-xml.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, a failed assertion or a tree that
# reads back differently after writing; the input that did it is left in the build folder as crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/xml}"
corpus="$out/corpus"
mkdir -p "$corpus"

utils="$root/zoru/source/utils"
# clang 14 cannot constant-initialise the loggers' std::string members with g++ 12's library, so the
# logger is built with g++ (uninstrumented: it is not under test) and linked in.
g++ -std=c++20 -g -O1 -I"$root/zoru/source" -c "$utils/logger/logger.cpp" -o "$out/logger.o"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" \
    "$root/tests/fuzz/xml_parser_fuzz.cpp" \
    "$utils"/xml/*.cpp "$utils/kuvo_assert.cpp" "$utils/crypto/aes.cpp" "$out/logger.o" \
    -lz -o "$out/xml_parser_fuzz"

# Seeds: the committed corpus (the test fixtures, and every input that once found a fault; add a new
# finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/xml_parser/* "$corpus/"

# The program's logger begins "logger.txt" in the working folder before the target can point it away.
cd "$out"
./xml_parser_fuzz -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=1 \
    -dict="$root/tests/fuzz/xml.dict" "$corpus"
