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

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/entity}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The reader's own files are built with clang and the sanitizers; the rest of the entity framework,
# reflection and platform comes from a plain g++ build of the libraries, one object per source so that
# the instrumented files replace theirs (clang 14 cannot constant-initialise the loggers' members with
# g++ 12's library).
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" ecs >/dev/null

serializer="$root/source/component_framework/entityserializer"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/entity_file_fuzz.cpp" \
    "$serializer/entity_template.cpp" "$serializer/component_attribute_check.cpp" \
    -Wl,--start-group "$libs/source/component_framework/libecs.a" "$libs/source/reflection/libreflection.a" \
    "$libs/zoru/source/zoru/libzoru.a" "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/entity_file_fuzz"

# Seeds: the committed corpus (components, bases, loops, typos, deep nesting, and every input that once
# found a fault; add a new finding there, where `make test` replays it).
cp "$root"/tests/fuzz/corpus/entity_file/* "$corpus/"

cd "$out"
./entity_file_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 -dict="$root/tests/fuzz/xml.dict" "$corpus"
