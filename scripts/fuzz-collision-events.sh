#!/usr/bin/env bash
# Fuzzes the collision sound table's reader ("data/audio/material_relations.csv") with libFuzzer under
# the address and undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-collision-events.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash or a sanitizer report; the input that did it is left in
# the build folder as crash-*.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init collision-events "$@"
fuzz_logger
fuzz_build collision_event_table_fuzz "$root/tests/fuzz/collision_event_table_fuzz.cpp" \
    "$root/source/grid/cells/collision_event_table.cpp" "$out/logger.o"
fuzz_seed collision_event_table
fuzz_run collision_event_table_fuzz corpus -close_fd_mask=1
