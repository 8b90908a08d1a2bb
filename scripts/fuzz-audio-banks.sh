#!/usr/bin/env bash
# Fuzzes the sound bank reader and the WAVE reader (the bank files under "data/audio/Desktop/" and the
# sounds they name) with libFuzzer under the address and undefined-behaviour sanitizers, each for a
# bounded time. Not part of `make test`.
#
#   scripts/fuzz-audio-banks.sh [seconds]      (default 60 per target; FUZZ_BUILD_DIR sets where it builds)
#
# Exits non-zero when the fuzzer finds a crash or a sanitizer report; the input that did it is left in
# the build folder as crash-*.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init audio-banks "$@"
for reader in bank_manifest wav_file; do
    fuzz_build ${reader}_fuzz "$root/tests/fuzz/${reader}_fuzz.cpp" "$root/source/audio/$reader.cpp"
    fuzz_seed $reader corpus-$reader
done
fuzz_run bank_manifest_fuzz corpus-bank_manifest -close_fd_mask=1
fuzz_run wav_file_fuzz corpus-wav_file -close_fd_mask=1
