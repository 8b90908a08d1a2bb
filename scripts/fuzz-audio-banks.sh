#!/usr/bin/env bash
# Fuzzes the sound bank reader and the WAVE reader (the bank files under "data/audio/Desktop/" and the
# sounds they name) with libFuzzer under the address and undefined-behaviour sanitizers, each for a
# bounded time. Not part of `make test`.
#
#   scripts/fuzz-audio-banks.sh [seconds]      (default 60 per target; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash or a sanitizer report; the input that did it is left in
# the build folder as crash-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/audio-banks}"
mkdir -p "$out"

build() {
    clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
        -I"$root/zoru/source" -I"$root/source" "$root/tests/fuzz/$1.cpp" "$root/source/audio/$2.cpp" \
        -o "$out/$1"
}

run() {
    local corpus="$out/corpus-$2"
    mkdir -p "$corpus"
    cp "$root"/tests/fuzz/corpus/"$2"/* "$corpus/"
    (cd "$out" && "./$1" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=1 "$corpus")
}

build bank_manifest_fuzz bank_manifest
build wav_file_fuzz wav_file
run bank_manifest_fuzz bank_manifest
run wav_file_fuzz wav_file
