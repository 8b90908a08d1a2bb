#!/usr/bin/env bash
# Fuzzes the damage model's text lists from entity files (damaging materials with their amounts, the
# materials that report contact, a ragdoll file's part names) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-damage.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init damage "$@"
fuzz_libs gameplay
fuzz_link gameplay physics ecs worldgen grid reflection as zoru kuvo
fuzz_build damage_text_lists_fuzz "$root/tests/fuzz/damage_text_lists_fuzz.cpp" \
    "$root/source/component_updators/damage/material_lists.cpp" \
    "$root/source/component_updators/physics/ragdoll_files.cpp" "${link[@]}"
# Seeds: the committed corpus (lists with tags, blanks and missing amounts, a ragdoll file with CR LF
# lines, and every input that once found a fault; add a new finding there, where `make test` replays it).
fuzz_seed damage_text_lists
fuzz_run damage_text_lists_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
