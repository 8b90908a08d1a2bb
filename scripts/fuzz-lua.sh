#!/usr/bin/env bash
# Fuzzes the script loader (reading a script file through the file system and compiling it in text
# mode, and the lister of a file's functions) and the script sandbox (running it under the time and
# memory limits) with libFuzzer under the address and undefined-behaviour
# sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-lua.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS how
#                                       many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder as crash-*.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init lua "$@"
fuzz_libs zoru kuvo
fuzz_link zoru kuvo luajit
fuzz_build script_loader_fuzz $(pkg-config --cflags luajit) "$root/tests/fuzz/script_loader_fuzz.cpp" \
    "$root/source/lua/lua_script_loading.cpp" "$root/source/lua/script_sandbox.cpp" "${link[@]}"
# Seeds: the committed corpus (small scripts, and every input that once found a fault; add a new
# finding there, where `make test` replays it).
fuzz_seed script_loader
fuzz_run script_loader_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
