#!/usr/bin/env bash
# Fuzzes the reader of the materials document (data/materials.xml, which a mod may replace: materials,
# inheritance, tags, reactions and their tag expansion, graphics) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-materials.sh [seconds]  (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init materials "$@"
fuzz_libs grid
fuzz_link grid reflection zoru kuvo
cells="$root/source/grid/cells"
fuzz_build materials_file_fuzz "$root/tests/fuzz/materials_file_fuzz.cpp" "$cells/cell_factory.cpp" \
    "$cells/material_xml.cpp" "${link[@]}"
# Seeds: the committed corpus (the shipped document, tags with children and required reactions, a
# malformed one, and every input that once found a fault; add a new finding there, where `make test`
# replays it).
fuzz_seed materials_file
# Material records are never freed (every cell points at its record for the whole run), so each input's
# records stay behind, about 40 KiB a run: leaks are not what this target looks for, and a run longer than
# a few minutes needs a higher -rss_limit_mb.
ASAN_OPTIONS=detect_leaks=0 fuzz_run materials_file_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1 \
    -detect_leaks=0 -rss_limit_mb=4096 -dict="$root/tests/fuzz/xml.dict"
