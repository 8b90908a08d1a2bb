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

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/whole-entity}"
libs="$out/libs"
corpus="$out/corpus"
mkdir -p "$corpus"

# The check and the XML reader under it are built with clang and the sanitizers; the rest comes from a
# plain g++ build of the libraries (see fuzz-entity.sh for why).
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" gameplay >/dev/null

xml="$root/zoru/source/utils/xml"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
    -I"$root/zoru/source" -I"$root/source" \
    "$root/tests/fuzz/whole_entity_file_fuzz.cpp" "$root/source/gameplay_utils/whole_entity_files.cpp" \
    "$xml/xml_parser.cpp" "$xml/xml_node.cpp" "$xml/xml_entities.cpp" \
    -Wl,--start-group "$libs/source/components/libgameplay.a" "$libs/source/physics/libphysics.a" \
    "$libs/source/component_framework/libecs.a" "$libs/source/procedural_utils/libworldgen.a" \
    "$libs/source/grid/libgrid.a" "$libs/source/reflection/libreflection.a" \
    "$libs/zoru/source/game_utils/libas.a" "$libs/zoru/source/zoru/libzoru.a" \
    "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group \
    -lbox2d -lpolyclipping -ltess2-tulip-5.4 -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy) \
    -o "$out/whole_entity_file_fuzz"

# Seeds: the committed corpus (a bones item taken, one past each cap, a cut one, one that is no entity,
# an empty file, and every input that once found a fault; add a new finding there, where `make test`
# replays it).
cp "$root"/tests/fuzz/corpus/whole_entity_file/* "$corpus/"

cd "$out"
./whole_entity_file_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 -dict="$root/tests/fuzz/xml.dict" "$corpus"
