#!/usr/bin/env bash
# Fuzzes the readers of separator-separated tables (the general table reader, the profiler history's
# reader and the gun-actions tool's spawn table with its script rewrite) with libFuzzer under the
# address and undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-csv.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS how
#                                      many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init csv "$@"
fuzz_libs gameplay
fuzz_link gameplay physics ecs worldgen grid reflection as zoru kuvo
fuzz_build csv_tables_fuzz "$root/tests/fuzz/csv_tables_fuzz.cpp" "$root/source/procedural_utils/biome/csv_table.cpp" \
    "$root/source/debug/tools/gun_actions_import.cpp" "$root/source/debug/tools/tool_files.cpp" \
    "$root/source/debug/profiler/profiler_reports.cpp" "${link[@]}"
# Seeds: the committed corpus (a spawn table as the tool writes it, quotes and control bytes in cells,
# extra cells, a general table, and every input that once found a fault; add a new finding there,
# where `make test` replays it).
fuzz_seed csv_tables
fuzz_run csv_tables_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
