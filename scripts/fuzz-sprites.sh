#!/usr/bin/env bash
# Fuzzes the reader of sprite files (the XML beside a sprite sheet: rect animations, child sprites,
# hotspots) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded time. Not
# part of `make test`.
#
#   scripts/fuzz-sprites.sh [seconds]    (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init sprites "$@"
fuzz_libs as
fuzz_link as zoru kuvo
sprites="$root/zoru/source/game_utils/actionscript"
fuzz_build sprite_file_fuzz "$root/tests/fuzz/sprite_file_fuzz.cpp" "$sprites/sprite_data.cpp" \
    "$sprites/rect_animation.cpp" "$sprites/record_xml.cpp" "${link[@]}"
# Seeds: the committed corpus (a shipped creature's sheet, a sprite with child sprites, events and
# hotspots, refused animations, and every input that once found a fault; add a new finding there, where
# `make test` replays it).
fuzz_seed sprite_file
fuzz_run sprite_file_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1 -dict="$root/tests/fuzz/xml.dict"
