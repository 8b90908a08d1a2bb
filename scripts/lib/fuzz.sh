# Shared by the scripts/fuzz-*.sh runs (sourced, not run): each builds its libFuzzer targets under the
# address and undefined-behaviour sanitizers, seeds them from the committed corpus and runs them for a
# bounded time. A script is its target's sources and seeds; the shape of a run lives here.
#
# Environment: FUZZ_BUILD_DIR sets where a script builds (default build-fuzz/<name>), FUZZ_LIBS_DIR
# where its library build goes (default libs/ in the build folder; scripts run one after another may
# share one), FUZZ_JOBS how many compile jobs the library build runs (default 3).

# Sets root (the repository), seconds (the script's first argument, default 60) and out (the build
# folder, made) for the script named $1; the script passes its own arguments after the name.
fuzz_init() {
    local name=$1
    shift
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
    seconds="${1:-60}"
    out="${FUZZ_BUILD_DIR:-$root/build-fuzz/$name}"
    libs="${FUZZ_LIBS_DIR:-$out/libs}"
    mkdir -p "$out"
}

# Builds the game's libraries named (CMake targets) into $libs: a plain g++ Release build, one object
# per source, so that the reader's own files, built with clang and the sanitizers, replace theirs (and
# clang 14 cannot constant-initialise the loggers' members with g++ 12's library).
fuzz_libs() {
    cmake -S "$root" -B "$libs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVEK_UNITY_BUILD=OFF >/dev/null
    ninja -C "$libs" -j "${FUZZ_JOBS:-3}" "$@" >/dev/null
}

# Sets link: the libraries named (built by fuzz_libs) as one group, with the system libraries they use;
# the name luajit stands for the script engine's library.
fuzz_link() {
    local name archive lua=()
    link=(-Wl,--start-group)
    for name in "$@"; do
        if [[ $name == luajit ]]; then
            lua=($(pkg-config --libs luajit))
            continue
        fi
        archive="$(find "$libs" -name "lib$name.a" -print -quit)"
        if [[ -z $archive ]]; then
            echo "fuzz: no library $name in $libs" >&2
            return 1
        fi
        link+=("$archive")
    done
    link+=(-Wl,--end-group "${lua[@]}" -lbox2d -lpolyclipping -ltess2-tulip-5.4 -llz4 -lz -lstb
           $(pkg-config --libs sdl2 SDL2_gfx epoxy))
}

# Builds $out/logger.o. clang 14 cannot constant-initialise the loggers' std::string members with
# g++ 12's library, so the logger is built with g++ (uninstrumented: it is not under test) and linked in.
fuzz_logger() {
    g++ -std=c++20 -g -O1 -I"$root/zoru/source" -c "$root/zoru/source/utils/logger/logger.cpp" \
        -o "$out/logger.o"
}

# Builds the target $1 into $out from the sources and flags after it.
fuzz_build() {
    local target=$1
    shift
    clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -pthread \
        -I"$root/zoru/source" -I"$root/source" "$@" -o "$out/$target"
}

# Seeds the corpus folder $2 (under $out, default "corpus") from the committed corpus $1
# (tests/fuzz/corpus/$1: the seeds and every input that once found a fault; add a new finding there,
# where `make test` replays it).
fuzz_seed() {
    local dir="$out/${2:-corpus}"
    mkdir -p "$dir"
    cp "$root"/tests/fuzz/corpus/"$1"/* "$dir/"
}

# Runs the target $1 on the corpus folder $2 (under $out) for $seconds, with the libFuzzer flags after
# them. It runs in $out: the program's logger begins "logger.txt" in the working folder before a target
# can point it away, and a finding is left there as crash-* (or leak-*, oom-*, timeout-*). Fails when the
# fuzzer finds a crash, a sanitizer report or a broken check.
fuzz_run() {
    local target=$1 corpus=$2
    shift 2
    # The corpus by its full path: some targets change the working folder before it is read.
    (cd "$out" && "./$target" -max_total_time="$seconds" -print_final_stats=1 "$@" "$out/$corpus")
}
