#!/usr/bin/env bash
# Fuzzes the readers of the gun action table's records (the spawn table chests and card spots draw
# from, and the spawn table `-gun_actions` writes) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-gun-actions.sh [seconds]  (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                          how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init gun-actions "$@"
fuzz_libs gameplay
fuzz_link gameplay physics ecs worldgen grid reflection as zoru kuvo
fuzz_build gun_action_table_fuzz "$root/tests/fuzz/gun_action_table_fuzz.cpp" \
    "$root/source/component_updators/items/action_spawn_table.cpp" "$root/source/gameplay_utils/tables/gun_action_table.cpp" \
    "$root/source/debug/tools/gun_actions_export.cpp" "$root/source/debug/tools/tool_files.cpp" "${link[@]}"
# Seeds: the committed corpus (records as the shipped script registers them, odd weights, separators in
# members, levels past the table, and every input that once found a fault; add a new finding there,
# where `make test` replays it).
fuzz_seed gun_action_table
fuzz_run gun_action_table_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
