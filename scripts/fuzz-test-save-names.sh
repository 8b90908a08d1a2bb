#!/usr/bin/env bash
# Fuzzes the names of the developer's prepared player files (the folder entries the test-save browser
# offers and the start a name gives) with libFuzzer under the address and undefined-behaviour
# sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-test-save-names.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder as crash-*.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init test-save-names "$@"
fuzz_logger
fuzz_build test_save_names_fuzz "$root/tests/fuzz/test_save_names_fuzz.cpp" \
    "$root/source/game/application/menus/test_save_names.cpp" "$root/zoru/source/utils/string/string_utils.cpp" \
    "$out/logger.o"
# Seeds: the committed corpus (the shipped names, a four-part name, names that climb out of the folder,
# numbers beyond the int range and signs alone; add a new finding there, where `make test` replays it).
fuzz_seed test_save_names
fuzz_run test_save_names_fuzz corpus
