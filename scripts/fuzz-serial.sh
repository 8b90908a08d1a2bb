#!/usr/bin/env bash
# Fuzzes the binary stream loader (records with strings, vectors, maps, nested records, and the raw
# primitives) with libFuzzer under the address and undefined-behaviour sanitizers, for a bounded time.
# Not part of `make test`.
#
#   scripts/fuzz-serial.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, an allocation beyond the input's
# means (-malloc_limit_mb) or a broken check; the input that did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init serial "$@"
fuzz_logger
utils="$root/zoru/source/utils"
fuzz_build serial_loader_fuzz "$root/tests/fuzz/serial_loader_fuzz.cpp" \
    "$root/source/grid/cells/config_explosion.cpp" "$root/source/grid/cells/config_damage_critical.cpp" \
    "$root/source/reflection"/*.cpp "$utils"/xml/*.cpp "$utils"/any/*.cpp "$utils"/string/*.cpp \
    "$utils/kuvo_assert.cpp" "$utils/crypto/aes.cpp" "$utils/math/color.cpp" "$out/logger.o" -lz
# Seeds: the committed corpus (an empty stream, a short well-formed one, and every input that once
# found a fault; add a new finding there, where `make test` replays it).
fuzz_seed serial_loader
fuzz_run serial_loader_fuzz corpus -malloc_limit_mb=256 -close_fd_mask=1
