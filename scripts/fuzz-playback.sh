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

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init playback "$@"
desktop="$root/zoru/source/zoru/desktop"
fuzz_build playback_file_fuzz $(pkg-config --cflags sdl2) "$root/tests/fuzz/playback_file_fuzz.cpp" \
    "$desktop/playback_file.cpp" "$desktop/playback_record.cpp" "$desktop/input_names.cpp" \
    "$root/zoru/source/utils/string/string_utils.cpp" $(pkg-config --libs sdl2)
# Seeds: the committed corpus (files of both recorder forms, names and numbers, and the damaged ones
# the reader refuses: frames out of order or too big, buttons and keys out of range, non-finite
# positions; add a new finding there, where `make test` replays it).
fuzz_seed playback_file
fuzz_run playback_file_fuzz corpus
