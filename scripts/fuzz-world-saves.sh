#!/usr/bin/env bash
# Fuzzes the binary records of a saved world (entities under the running and an older component schema,
# the stream information) with libFuzzer under the address and undefined-behaviour sanitizers, for a
# bounded time. Not part of `make test`.
#
#   scripts/fuzz-world-saves.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds,
#                                              FUZZ_JOBS how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init world-saves "$@"
fuzz_libs ecs grid
fuzz_link ecs grid reflection zoru kuvo
fuzz_build world_save_records_fuzz "$root/tests/fuzz/world_save_records_fuzz.cpp" \
    "$root/source/component_framework/entityserializer/entity_binary.cpp" \
    "$root/source/game/application/world/stream_info_record.cpp" "$root/source/reflection/serializer.cpp" \
    "${link[@]}"
# Seeds: the committed corpus (an entity under each schema, a stream information, counts beyond the
# bytes, and every input that once found a fault; add a new finding there, where `make test` replays it).
fuzz_seed world_save_records
fuzz_run world_save_records_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
