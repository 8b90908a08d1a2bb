#!/usr/bin/env bash
# Fuzzes the readers of bitmap font files (the XML form and the binary form) with libFuzzer under the
# address and undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-fonts.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init fonts "$@"
fuzz_libs as
fuzz_link as zoru kuvo
game_utils="$root/zoru/source/game_utils"
fuzz_build font_file_fuzz "$root/tests/fuzz/font_file_fuzz.cpp" "$game_utils/font/font.cpp" \
    "$game_utils/actionscript/binary_stream.cpp" "$game_utils/actionscript/record_xml.cpp" "${link[@]}"
# Seeds: the committed corpus (the shipped fonts in both forms, a font of old "Char" elements, and every
# input that once found a fault; add a new finding there, where `make test` replays it).
fuzz_seed font_file
fuzz_run font_file_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1 -dict="$root/tests/fuzz/xml.dict"
