#!/usr/bin/env bash
# Fuzzes the ragdoll-file reader (a list of part images, the pictures it names, the caps on the parts
# and on the joints of a pair) with libFuzzer under the address and undefined-behaviour sanitizers, for
# a bounded time. Not part of `make test`.
#
#   scripts/fuzz-ragdoll.sh [seconds]    (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a description beyond its caps; the input that did it is left in the build
# folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init ragdoll "$@"
fuzz_libs gameplay
fuzz_link gameplay physics ecs worldgen grid reflection as zoru kuvo
fuzz_build ragdoll_file_fuzz "$root/tests/fuzz/ragdoll_file_fuzz.cpp" \
    "$root/source/component_updators/physics/ragdoll_files.cpp" "$root/zoru/source/zoru/image_file.cpp" \
    "$root/zoru/source/zoru/fileio/image_cache.cpp" "${link[@]}"
# Seeds: the committed corpus (lists of overlapping parts, a mirrored one, one beyond the caps, a
# missing and a broken picture, CR LF lines, and every input that once found a fault; add a new finding
# there, where `make test` replays it).
fuzz_seed ragdoll_file
fuzz_run ragdoll_file_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
