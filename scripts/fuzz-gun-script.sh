#!/usr/bin/env bash
# Fuzzes what the gun system reads back from the gun script (the gun functions a script calls during a
# shot: action records, projectiles, triggers, reloads, shot effects) with libFuzzer under the address
# and undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-gun-script.sh [seconds]   (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                          how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init gun-script "$@"
fuzz_libs lua_host
fuzz_link lua_host gameplay physics ecs worldgen grid reflection as zoru kuvo luajit
fuzz_build gun_script_results_fuzz $(pkg-config --cflags luajit) "$root/tests/fuzz/gun_script_results_fuzz.cpp" \
    "$root/source/lua/gun_script_functions.cpp" "${link[@]}"
# Seeds: the committed corpus (a whole action record, one of numbers that are no numbers, a shot's
# calls, a recoil too large for its member, and every input that once found a fault; add a new finding
# there, where `make test` replays it).
fuzz_seed gun_script_results
fuzz_run gun_script_results_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
