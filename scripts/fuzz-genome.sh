#!/usr/bin/env bash
# Fuzzes the reader of the herd relation file (data/genome_relations.csv) with libFuzzer under the
# address and undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-genome.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init genome "$@"
fuzz_libs gameplay
fuzz_link gameplay physics ecs worldgen grid reflection as zoru kuvo
fuzz_build genome_relations_fuzz "$root/tests/fuzz/genome_relations_fuzz.cpp" \
    "$root/source/gameplay_utils/tables/genome_relations.cpp" "$root/source/components/creatures/herd_list.cpp" \
    "${link[@]}"
# Seeds: the committed corpus (the shipped table, blanks and extra cells, an empty corner, and every
# input that once found a fault; add a new finding there, where `make test` replays it).
fuzz_seed genome_relations
fuzz_run genome_relations_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
