#!/usr/bin/env bash
# The memory of a long session: the real game at the scenario-run settings (427 x 242 back buffer in a
# 640 x 360 window, no software-renderer threads, two workers a pool) plays a loop for the given game
# minutes, then quits: the player hops and walks a little right and left by the start, shooting bolts
# and throwing bombs far ahead, whose blasts dig the hills there deeper and deeper. So that the blasts go
# on for the whole run, the run's copy of the data gives the bomb unlimited uses (the shipped bomb has
# 15). A screenshot (F2) at the end of each game minute marks the moment; the resident memory sampled
# nearest to it is printed per minute, with the growth since minute 1 and since minute 5. With SMAPS=1 it
# also prints the ten mappings that grew most between the first and the last minute; with KEEP=1 it
# keeps the run's folder (its screenshots and log) and says where. No assertion: figures.
#
# usage: scripts/memory-per-minute.sh <tolvek binary> <data folder> [game minutes, default 5]
set -euo pipefail
program=$(realpath "${1:?tolvek binary}")
data=$(realpath "${2:?data folder}")
minutes=${3:-5}
last=$((minutes * 3600 + 10))

work=$(mktemp -d /tmp/memory-minute.XXXXXX)
dir=$work/run
source "$(dirname "${BASH_SOURCE[0]}")/lib/playthrough.sh"
prepare_play_folder "$dir" "$data" \
    '<Config has_been_started_before="1" fullscreen="0" window_w="640" window_h="360" backbuffer_width="427" backbuffer_height="242" />'

actions=$dir/data/scripts/gun/gun_actions.lua
grep -q 'action_max_uses = 15, action_mana_drain = 30,' "$actions" || { echo "the bomb's uses are not where this script looks" >&2; exit 1; }
sed -i 's/action_max_uses = 15, action_mana_drain = 30,/action_mana_drain = 30,/' "$actions"

# Every 4 s: a hop and a walk right, then a hop and a walk left (the hops get out of the holes the walk
# finds); a shot twice a second at a point ahead and above, so that the bombs fly far before they burst;
# the bolt and the bomb in turns of 10 s; F2 at the end of every game minute.
{
    echo "0, 16 ms : randomseed 777"
    for ((f = 30; f + 240 < last; f += 240)); do
        echo "$f, 16 ms : kd W"
        echo "$((f + 1)), 16 ms : kd D"
        echo "$((f + 15)), 16 ms : ku W"
        echo "$((f + 70)), 16 ms : ku D"
        echo "$((f + 120)), 16 ms : kd W"
        echo "$((f + 121)), 16 ms : kd A"
        echo "$((f + 135)), 16 ms : ku W"
        echo "$((f + 190)), 16 ms : ku A"
    done
    shoot_lines "$last" 1100 300
    for ((f = 600; f + 2 < last; f += 600)); do
        echo "$f, 16 ms : kd Digit$(((f / 600) % 2 + 1))"
        echo "$((f + 1)), 16 ms : ku Digit$(((f / 600) % 2 + 1))"
    done
    for ((m = 1; m <= minutes; m++)); do
        echo "$((m * 3600)), 16 ms : kd F2"
        echo "$((m * 3600 + 1)), 16 ms : ku F2"
    done
    echo "$last, 16 ms : kd Escape"
} | sort -t, -k1,1n -s >"$dir/input.txt"

(cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 TOLVEK_HARDWARE_THREADS=3 \
    exec "$program" -always_store_userdata_in_workdir -play input.txt >/dev/null 2>&1) &
pid=$!
: >"$work/rss"
first_smaps=
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n $rss ]] && echo "$(date +%s.%N) $rss" >>"$work/rss"
    if [[ ${SMAPS:-0} == 1 ]]; then
        # The game adds and removes files as it goes: a file gone under find is no failure.
        shots=$(find "$dir" -name '*.png' -newer "$dir/input.txt" -path '*screenshot*' 2>/dev/null | wc -l || true)
        if [[ -z $first_smaps && $shots -ge 1 ]]; then
            cp "/proc/$pid/smaps" "$work/smaps.first" 2>/dev/null && first_smaps=1
        elif ((shots >= minutes)); then
            cp "/proc/$pid/smaps" "$work/smaps.last" 2>/dev/null || true
        fi
    fi
    sleep 0.5
done
wait "$pid" || true

mapfile -t marks < <(find "$dir" -name '*.png' -newer "$dir/input.txt" -path '*screenshot*' -printf '%T@\n' | sort -n)
m=0 base1= base5=
for t in "${marks[@]}"; do
    m=$((m + 1))
    kb=$(awk -v t="$t" 'BEGIN {best = 1e18} {d = $1 - t; if (d < 0) d = -d; if (d < best) {best = d; v = $2}} END {print v}' "$work/rss")
    [[ $m == 1 ]] && base1=$kb
    [[ $m == 5 ]] && base5=$kb
    line=$(printf 'minute %2d: %6.1f MiB resident, %+6.1f MiB since minute 1' "$m" "$(echo "$kb / 1024" | bc -l)" \
        "$(echo "($kb - $base1) / 1024" | bc -l)")
    [[ -n $base5 ]] && line+=$(printf ', %+5.1f %% since minute 5' "$(echo "($kb - $base5) * 100 / $base5" | bc -l)")
    echo "$line"
done
peak=$(awk '$2 > p {p = $2} END {print p}' "$work/rss")
printf 'peak %.1f MiB resident over %d game minutes\n' "$(echo "$peak / 1024" | bc -l)" "$m"

# The mappings that grew: anonymous ones are keyed by their start address, files by their name.
if [[ ${SMAPS:-0} == 1 && -f $work/smaps.first && -f $work/smaps.last ]]; then
    sum_smaps() {
        awk '/^[0-9a-f]+-[0-9a-f]+ / {split($1, a, "-"); key = ($6 == "" ? "anon@" a[1] : $6)}
             /^Rss:/ {rss[key] += $2} END {for (k in rss) print k, rss[k]}' "$1" | sort
    }
    echo "mappings that grew most between minute 1 and minute $minutes (KiB):"
    join -a2 -e0 -o 0,1.2,2.2 <(sum_smaps "$work/smaps.first") <(sum_smaps "$work/smaps.last") |
        awk '{print $3 - $2, $1}' | sort -rn | head -10
fi
grep -h "GraphicsOpenGL - objects" "$dir/logger.txt" || true
if [[ ${KEEP:-0} == 1 ]]; then echo "the run's folder: $dir"; else rm -rf "$work"; fi
