#!/usr/bin/env bash
# The speed a player feels in the first minute: the real game at the shipped settings (1280 x 720 window
# and back buffer, the software renderer with its own threads, pools sized by the processors allowed),
# pinned to the given processors, plays a first minute that walks right and left and shoots, then quits.
# Prints the wall time of the run, that of a run that quits at once (start-up and loading), and from
# their difference the frames a second and the share of game time to real time. No assertion: figures.
#
# usage: scripts/first-minute-fps.sh <tolvek binary> <data folder> [processors, default 0,1] [frames]
set -euo pipefail
program=$(realpath "${1:?tolvek binary}")
data=$(realpath "${2:?data folder}")
cpus=${3:-0,1}
frames=${4:-3600}

source "$(dirname "${BASH_SOURCE[0]}")/lib/playthrough.sh"

# A fresh folder with the shipped window size; in a window, since full screen on the offscreen driver
# takes its display size instead.
prepare() {
    prepare_play_folder "$1" "$data" '<Config has_been_started_before="1" fullscreen="0" window_w="1280" window_h="720" />'
}

# Walks right for 4 s, left for 4 s, shooting at the ground ahead twice a second, over and over; a
# screenshot half-way or at 30 s (F2), kept when SHOTS names a folder.
write_playback() {
    local file=$1 last=$2
    {
        echo "0, 16 ms : randomseed 777"
        walk_and_shoot_lines "$last" 900 500
        local shot=$((last / 2 < 1800 ? last / 2 : 1800))
        if ((shot > 10)); then
            echo "$shot, 16 ms : kd F2"
            echo "$((shot + 1)), 16 ms : ku F2"
        fi
        echo "$last, 16 ms : kd Escape"
    } | sort -t, -k1,1n -s >"$file"
}

run() {
    local dir=$1 last=$2
    prepare "$dir"
    write_playback "$dir/input.txt" "$last"
    local start end
    start=$(date +%s.%N)
    (cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c "$cpus" "$program" \
        -always_store_userdata_in_workdir -play input.txt >/dev/null 2>&1)
    end=$(date +%s.%N)
    if [[ -n ${SHOTS:-} ]]; then
        mkdir -p "$SHOTS"
        find "$dir" -name '*.png' -newer "$dir/input.txt" -path '*screenshot*' -exec cp {} "$SHOTS/" \;
    fi
    echo "$end - $start" | bc -l
}

work=$(mktemp -d /tmp/first-minute.XXXXXX)
startup=$(run "$work/startup" 2)
whole=$(run "$work/minute" "$frames")
played=$(echo "$whole - $startup" | bc -l)
printf 'start-up %.1f s, run %.1f s, %d frames in %.1f s: %.1f fps, game time / real time %.2f\n' \
    "$startup" "$whole" "$frames" "$played" "$(echo "$frames / $played" | bc -l)" \
    "$(echo "$frames / 60 / $played" | bc -l)"
rm -rf "$work"
