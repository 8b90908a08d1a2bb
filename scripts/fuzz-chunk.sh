#!/usr/bin/env bash
# Fuzzes the chunk file reader (the compressed container, then the chunk image: cells, material names,
# colours and bodies) with libFuzzer under the address and undefined-behaviour sanitizers, for a
# bounded time. Not part of `make test`.
#
#   scripts/fuzz-chunk.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init chunk "$@"
fuzz_libs grid
fuzz_link grid reflection zoru kuvo
files="$root/source/grid/files"
fuzz_build chunk_file_fuzz "$root/tests/fuzz/chunk_file_fuzz.cpp" "$files/chunk_file.cpp" \
    "$files/chunk_palette.cpp" "$files/chunk_body_record.cpp" "$files/fastlz_block.cpp" "$root/source/reflection/serializer.cpp" \
    "${link[@]}"
# Seeds: the committed corpus (an empty payload, a raw 2 x 2 chunk, a 10 x 10 chunk as an LZ4 block
# and as a FastLZ block, one with a flipped byte, and every input that once found a fault; add a new
# finding there, where `make test` replays it).
fuzz_seed chunk_file
fuzz_run chunk_file_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
