#!/usr/bin/env bash
# The memory of a long session: the real game at the scenario-run settings (427 x 242 back buffer in a
# 640 x 360 window, no software-renderer threads, two workers a pool) plays a loop for the given game
# minutes, then quits. A steering script (scripts/lib/memory_loop.lua, on the scenario runs' steering
# library) keeps the player alive by the start as it plays: it walks a little right and left, shoots
# bolts and throws bombs far ahead, whose blasts dig the hills there deeper and deeper, and decides by
# what it meets (a creature near, a hole, a liquid, lost hit points). So that the blasts go on for the
# whole run, the run's copy of the data gives the bomb unlimited uses (the shipped bomb has 15). A
# screenshot (F2) at the end of each game minute marks the moment; the resident memory sampled nearest
# to it is printed per minute, with the growth since minute 1 and since minute 5, and the player's state
# then (alive, hit points, position). A player lost before the end is said, and the script fails. With
# SMAPS=1 it also prints the ten mappings that grew most between the first and the last minute; with
# KEEP=1 it keeps the run's folder (its screenshots and log) and says where. No assertion on memory:
# figures.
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

# The playback gives the seed; the steering plays, and quits with Escape once its last minute is shown.
# The frame limit leaves the player time to stand up first.
here=$(dirname "${BASH_SOURCE[0]}")
mkdir -p "$dir/data/scripts/scenario"
cp "$here/../tests/program/steer/steer.lua" "$dir/data/scripts/scenario/steer.lua"
{
    echo "memory_minutes = $minutes"
    cat "$here/lib/memory_loop.lua"
} >"$dir/data/scripts/scenario/steer_run.lua"
printf '0, 16 ms : randomseed 777\n%d, 16 ms : kd Escape\n' "$((last + 3600))" >"$dir/input.txt"

(cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 TOLVEK_HARDWARE_THREADS=3 \
    exec "$program" -always_store_userdata_in_workdir -steer data/scripts/scenario/steer_run.lua -play input.txt \
        >"$work/out" 2>&1) &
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
    player=$(grep -ah "steer: minute $m: " "$dir/logger.txt" "$work/out" 2>/dev/null | head -1 | sed 's/^.*steer: minute [0-9]*: //; s/ at frame [0-9]*[[:space:]]*$//' || true)
    echo "           the player: ${player:-not reported}"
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
# The steering's own account: a player lost, or a step that gave up, fails the run.
steering=ok
if grep -ahq "steer: failed" "$dir/logger.txt" "$work/out" 2>/dev/null; then
    grep -ah "steer: failed" "$dir/logger.txt" "$work/out" | head -1
    steering=failed
elif ! grep -ahq "steer: done" "$dir/logger.txt" "$work/out" 2>/dev/null; then
    echo "the steering did not play to its end"
    steering=failed
fi
if [[ ${KEEP:-0} == 1 ]]; then echo "the run's folder: $dir"; else rm -rf "$work"; fi
[[ $steering == ok ]]
