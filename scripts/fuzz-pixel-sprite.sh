#!/usr/bin/env bash
# Fuzzes the reader of a saved pixel sprite's record (as a pixel-sprite component reads it from a binary
# entity: file, transform, flags, material and edited pixels) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-pixel-sprite.sh [seconds]   (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                             how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init pixel-sprite "$@"
fuzz_libs physics
fuzz_link physics grid reflection as zoru kuvo
fuzz_build pixel_sprite_record_fuzz "$root/tests/fuzz/pixel_sprite_record_fuzz.cpp" \
    "$root/source/physics/cell_bodies/pixel_sprite.cpp" "${link[@]}"
# Seeds: the committed corpus (an empty stream, records with and without a file and edited pixels, a
# path leaving the data folder, a size that wraps in 32 bits, and every input that once found a fault;
# add a new finding there, where `make test` replays it).
fuzz_seed pixel_sprite_record
fuzz_run pixel_sprite_record_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
