#!/usr/bin/env bash
# Fuzzes world generation's readers of outside bytes (the wang script table, wang templates, biome
# files and pixel-scene lists) with libFuzzer under the address and undefined-behaviour sanitizers,
# for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-worldgen.sh [seconds]   (default 60; FUZZ_BUILD_DIR sets where it builds, FUZZ_JOBS how
#                                         many compile jobs the library build runs)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init worldgen "$@"
fuzz_libs worldgen
fuzz_link worldgen grid reflection zoru kuvo
fuzz_build worldgen_fuzz "$root/tests/fuzz/worldgen_fuzz.cpp" \
    "$root/source/procedural_utils/biome/spawn_functions.cpp" "$root/source/procedural_utils/wang/wang_tiles.cpp" \
    "$root/source/procedural_utils/biome/biome_list.cpp" "$root/source/grid/generation/biome.cpp" \
    "$root/source/procedural_utils/pixel_scenes/pixel_scene.cpp" "${link[@]}"
# Seeds: the shipped script table, the shipped template behind a selector and a width byte, and the
# shipped biome list and biome files.
corpus="$out/corpus"
mkdir -p "$corpus"
{ printf '\x00'; cat "$root/data/scripts/wang_scripts.csv"; } >"$corpus/seed-table"
for xml in "$root"/data/biome/*.xml; do
    { printf '\x02'; cat "$xml"; } >"$corpus/seed-$(basename "$xml" .xml)"
done
{ printf '\x03'; cat "$root/data/biome/_pixel_scenes.xml"; } >"$corpus/seed-pixel-scenes"
python3 - "$root/data/wang_tiles/caves.png" "$corpus/seed-template" <<'PY'
import sys, zlib, struct
# Decode the PNG's RGB rows (8-bit RGB, filter types handled) into the fuzz input form.
data = open(sys.argv[1], 'rb').read()
pos, idat, w, h = 8, b'', 0, 0
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        w, h = struct.unpack('>II', body[:8])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
stride = w * 3
rows, prev, i = [], bytearray(stride), 0
for _ in range(h):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - 3] if x >= 3 else 0
        b = prev[x]
        c = prev[x - 3] if x >= 3 else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line)); prev = line
out = bytes([1, (w - 1) >> 8, (w - 1) & 255]) + b''.join(rows)
open(sys.argv[2], 'wb').write(out)
PY

fuzz_run worldgen_fuzz corpus -malloc_limit_mb=512 -close_fd_mask=1
