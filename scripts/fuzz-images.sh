#!/usr/bin/env bash
# Fuzzes the picture readers (the size check from the header, the decoding through the file system,
# the image cache) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded
# time. Not part of `make test`.
#
#   scripts/fuzz-images.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a picture over the cap; the input that did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init images "$@"
fuzz_libs zoru
fuzz_link zoru kuvo
fuzz_build image_file_fuzz "$root/tests/fuzz/image_file_fuzz.cpp" "$root/zoru/source/zoru/image_file.cpp" \
    "$root/zoru/source/zoru/fileio/image_cache.cpp" "${link[@]}"
# Seeds: the committed corpus (small PNG and BMP pictures, headers naming huge pictures, a picture one
# pixel over the cap, cut and damaged files, and every input that once found a fault; add a new finding
# there, where `make test` replays it).
fuzz_seed image_file
fuzz_run image_file_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
