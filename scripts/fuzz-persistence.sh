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

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz/persistence}"
libs="$out/libs"
mkdir -p "$out"

# The readers' files are built with clang and the sanitizers; the reflection, platform and base
# libraries come from a plain g++ build (clang 14 cannot constant-initialise the loggers' members with
# g++ 12's library). The variables the tunables share with lower libraries are defined here, so that
# the gameplay and entity libraries need not be linked.
cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
ninja -C "$libs" -j "${FUZZ_JOBS:-3}" reflection zoru >/dev/null
# The tunables that lower libraries define ("Outside" rows of the table), with their compiled-in values.
sed -n 's/^ *X(\([a-z ]*\), \([A-Z0-9_]*\), \(.*\), Outside).*/\1 \2 = \3;/p' \
    "$root/source/persistence/magic_numbers_table.h" > "$out/shared_tunables.cpp"

persistence="$root/source/persistence"
readers=("$persistence/selkor_app_config.cpp" "$persistence/key_bindings.cpp" "$persistence/magic_numbers.cpp"
         "$persistence/settings_file.cpp" "$persistence/xml_attribute.cpp"
         "$persistence/translations.cpp" "$persistence/persistence_settings.cpp" "$persistence/game_stats.cpp"
         "$persistence/store_achievements.cpp"
         "$root/source/procedural_utils/worldgen_tunables.cpp" "$root/source/debug/debug_settings.cpp"
         "$out/shared_tunables.cpp")
link=(-Wl,--start-group "$libs/source/reflection/libreflection.a" "$libs/zoru/source/zoru/libzoru.a"
      "$libs/zoru/source/utils/libkuvo.a" -Wl,--end-group
      -llz4 -lz -lstb $(pkg-config --libs sdl2 SDL2_gfx epoxy))

for target in persistence_records translation_csv; do
    clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
        -I"$root/zoru/source" -I"$root/source" \
        "$root/tests/fuzz/${target}_fuzz.cpp" "${readers[@]}" "${link[@]}" \
        -o "$out/${target}_fuzz"
    # Seeds: the committed corpus (the shipped files, small samples, and every input that once found a
    # fault; add a new finding there, where `make test` replays it).
    mkdir -p "$out/corpus_$target"
    cp "$root"/tests/fuzz/corpus/$target/* "$out/corpus_$target/"
done

cd "$out"
./persistence_records_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 -dict="$root/tests/fuzz/xml.dict" corpus_persistence_records
./translation_csv_fuzz -max_total_time="$seconds" -malloc_limit_mb=512 -print_final_stats=1 \
    -close_fd_mask=1 corpus_translation_csv
