#!/usr/bin/env bash
# Fuzzes the XML parser (and the writer's round trip) with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time. Not part of `make test`.
#
#   scripts/fuzz-xml.sh [seconds]      (default 60; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, a failed assertion or a tree that
# reads back differently after writing; the input that did it is left in the build folder as crash-*.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init xml "$@"
fuzz_logger
utils="$root/zoru/source/utils"
fuzz_build xml_parser_fuzz "$root/tests/fuzz/xml_parser_fuzz.cpp" "$utils"/xml/*.cpp "$utils/kuvo_assert.cpp" \
    "$utils/crypto/aes.cpp" "$out/logger.o" -lz
# Seeds: the committed corpus (the test fixtures, and every input that once found a fault; add a new
# finding there, where `make test` replays it).
fuzz_seed xml_parser
fuzz_run xml_parser_fuzz corpus -close_fd_mask=1 -dict="$root/tests/fuzz/xml.dict"
