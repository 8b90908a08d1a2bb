#!/usr/bin/env bash
# Fuzzes the check of entity documents from outside (bones items, prepared players: whole, an entity,
# within the caps on bytes, nesting and elements, else moved aside) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-whole-entity.sh [seconds]   (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                             how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a document taken past its caps or refused without its copy; the input
# that did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init whole-entity "$@"
fuzz_libs gameplay
fuzz_link gameplay physics ecs worldgen grid reflection as zoru kuvo
xml="$root/zoru/source/utils/xml"
fuzz_build whole_entity_file_fuzz "$root/tests/fuzz/whole_entity_file_fuzz.cpp" \
    "$root/source/gameplay_utils/entity_files/whole_entity_files.cpp" "$xml/xml_parser.cpp" "$xml/xml_node.cpp" \
    "$xml/xml_entities.cpp" "${link[@]}"
# Seeds: the committed corpus (a bones item taken, one past each cap, a cut one, one that is no entity,
# an empty file, and every input that once found a fault; add a new finding there, where `make test`
# replays it).
fuzz_seed whole_entity_file
fuzz_run whole_entity_file_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1 -dict="$root/tests/fuzz/xml.dict"
