#!/usr/bin/env bash
# Fuzzes the readers of the files kept between runs with libFuzzer under the address and
# undefined-behaviour sanitizers, for a bounded time each: the records (user configuration, tunables,
# statistics, language settings, debug settings) and the translation CSV reader. Not part of
# `make test`.
#
#   scripts/fuzz-persistence.sh [seconds]   (default 60 per target; FUZZ_BUILD_DIR sets where it builds,
#                                             FUZZ_JOBS how many compile jobs the library build runs)
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a broken check; the input that
# did it is left in the build folder.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/fuzz.sh"
fuzz_init persistence "$@"
fuzz_libs reflection zoru
fuzz_link reflection zoru kuvo
# The variables the tunables share with lower libraries are defined here, so that the gameplay and
# entity libraries need not be linked: the "Outside" rows of the table, with their compiled-in values.
sed -n 's/^ *X(\([a-z ]*\), \([A-Z0-9_]*\), \(.*\), Outside).*/\1 \2 = \3;/p' \
    "$root/source/persistence/magic_numbers_table.h" > "$out/shared_tunables.cpp"
persistence="$root/source/persistence"
readers=("$persistence/selkor_app_config.cpp" "$persistence/key_bindings.cpp" "$persistence/magic_numbers.cpp"
         "$persistence/settings_file.cpp" "$persistence/xml_attribute.cpp"
         "$persistence/translations.cpp" "$persistence/persistence_settings.cpp" "$persistence/game_stats.cpp"
         "$persistence/store_achievements.cpp"
         "$root/source/procedural_utils/worldgen_tunables.cpp" "$root/source/debug/debug_settings.cpp"
         "$out/shared_tunables.cpp")
# Seeds: the committed corpus (the shipped files, small samples, and every input that once found a
# fault; add a new finding there, where `make test` replays it).
for target in persistence_records translation_csv; do
    fuzz_build ${target}_fuzz "$root/tests/fuzz/${target}_fuzz.cpp" "${readers[@]}" "${link[@]}"
    fuzz_seed $target corpus_$target
done
fuzz_run persistence_records_fuzz corpus_persistence_records -malloc_limit_mb=512 -close_fd_mask=1 \
    -dict="$root/tests/fuzz/xml.dict"
fuzz_run translation_csv_fuzz corpus_translation_csv -malloc_limit_mb=512 -close_fd_mask=1
