#!/usr/bin/env bash
# Fuzzes the packed archive's table reader with libFuzzer under the address and undefined-behaviour
# sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-archive.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken table invariant; the
# input that did it is left in the build folder as crash-*.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init archive "$@"
fuzz_build archive_table_fuzz "$root/tests/fuzz/archive_table_fuzz.cpp" \
    "$root/zoru/source/zoru/fileio/archive_table.cpp" -lz
# Seeds: the committed corpus (an empty archive, one with two entries, and every input that once found
# a fault; add a new finding there, where `make test` replays it).
fuzz_seed archive_table
fuzz_run archive_table_fuzz corpus
