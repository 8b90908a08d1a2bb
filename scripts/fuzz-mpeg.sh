#!/usr/bin/env bash
# Fuzzes the MPEG-1 movie decoder (bit reader, demultiplexer, video and sound decoders) with libFuzzer
# under the address and undefined-behaviour sanitizers, for a bounded time per target (the whole stream,
# then the sound reader alone). Not part of `make test`. The decoder
# needs nothing but the C++ library, so its sources are built alone.
#
#   scripts/fuzz-mpeg.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or an allocation beyond its limit;
# the input that did it is left in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/mpeg}"
corpus="$out/corpus"
mkdir -p "$corpus"
# The decoder's own sources; the player beside them needs the graphics device.
decoder_sources=""
for part in buffer demux vlc video audio audio_tables decoder; do
    decoder_sources="$decoder_sources $root/source/render/video/mpeg_$part.cpp"
done

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/source" "$root/tests/fuzz/mpeg_stream_fuzz.cpp" $decoder_sources \
    -o "$out/mpeg_stream_fuzz"

# Seeds: the committed corpus (a small movie, cut, with a bad frame-rate code and with flipped bytes,
# and every input that once found a fault; add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/mpeg_stream/* "$corpus/"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/source" "$root/tests/fuzz/mpeg_audio_fuzz.cpp" $decoder_sources \
    -o "$out/mpeg_audio_fuzz"
mkdir -p "$out/audio_corpus"
cp "$root"/tests/fuzz/corpus/mpeg_audio/* "$out/audio_corpus/"

cd "$out"
./mpeg_stream_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 "$corpus"
./mpeg_audio_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 audio_corpus
