#!/usr/bin/env bash
# Fuzzes the MPEG-1 movie decoder (bit reader, demultiplexer, video and sound decoders) with libFuzzer
# under the address and undefined-behaviour sanitizers, for a bounded time per target (the whole stream,
# then the sound reader alone). Not part of `make test`. The decoder
# needs nothing but the C++ library and the logger, so its sources are built alone.
#
#   scripts/fuzz-mpeg.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or an allocation beyond its limit;
# the input that did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init mpeg "$@"
fuzz_logger
# The decoder's own sources; the player beside them needs the graphics device.
decoder_sources=()
for part in buffer demux vlc video audio audio_tables decoder; do
    decoder_sources+=("$root/source/render/video/mpeg_$part.cpp")
done
decoder_sources+=("$out/logger.o")
fuzz_build mpeg_stream_fuzz "$root/tests/fuzz/mpeg_stream_fuzz.cpp" "${decoder_sources[@]}"
# Seeds: the committed corpus (a small movie, cut, with a bad frame-rate code and with flipped bytes,
# and every input that once found a fault; add a new finding there, where `make test` replays it).
fuzz_seed mpeg_stream
fuzz_build mpeg_audio_fuzz "$root/tests/fuzz/mpeg_audio_fuzz.cpp" "${decoder_sources[@]}"
fuzz_seed mpeg_audio audio_corpus
fuzz_run mpeg_stream_fuzz corpus -malloc_limit_mb=512
fuzz_run mpeg_audio_fuzz audio_corpus -malloc_limit_mb=512
