#!/usr/bin/env bash
# Fuzzes the manifest of an autosave set (read back from the save folder at a start after a killed
# session) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded time. Not
# part of `make test`.
#
#   scripts/fuzz-autosave-manifest.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder as crash-*.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init autosave-manifest "$@"
fuzz_build autosave_manifest_fuzz "$root/tests/fuzz/autosave_manifest_fuzz.cpp" \
    "$root/source/game/application/saves/autosave_manifest.cpp"
# Seeds: the committed corpus (a whole manifest, a cut one, paths that climb out of the set or start at
# the root, an empty set; add a new finding there, where `make test` replays it).
fuzz_seed autosave_manifest
fuzz_run autosave_manifest_fuzz corpus
