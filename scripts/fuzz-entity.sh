#!/usr/bin/env bash
# Fuzzes the entity file reader (components and their attributes, nested entities, bases and their
# chains) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded time. Not
# part of `make test`.
#
#   scripts/fuzz-entity.sh [seconds]     (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS
#                                         how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init entity "$@"
fuzz_libs ecs
fuzz_link ecs reflection zoru kuvo
serializer="$root/source/component_framework/entityserializer"
fuzz_build entity_file_fuzz "$root/tests/fuzz/entity_file_fuzz.cpp" "$serializer/entity_template.cpp" \
    "$serializer/component_attribute_check.cpp" "${link[@]}"
# Seeds: the committed corpus (components, bases, loops, typos, deep nesting, and every input that once
# found a fault; add a new finding there, where `make test` replays it).
fuzz_seed entity_file
fuzz_run entity_file_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1 -dict="$root/tests/fuzz/xml.dict"
