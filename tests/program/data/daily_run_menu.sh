#!/bin/sh
# Runs the game as a display wrapper does: a display of its own for the program it starts, taken away
# once that program ends. The game continues the folder's game with -daily_run and is steered to the
# pause menu's daily run; once the day's player is placed (its seed, the date, in the log) and has
# played a few seconds of the game's processor time, the process started here gets the signal.
xvfb="$1"
game="$2"
today="$3"
signal="$4"
play_ticks=$((4 * $(getconf CLK_TCK)))

# The display of an earlier run is gone.
rm -f display.txt
"$xvfb" -displayfd 1 -screen 0 1280x720x24 >display.txt 2>/dev/null &
server=$!
for i in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
DISPLAY=:$(head -n 1 display.txt) "$game" -always_store_userdata_in_workdir -daily_run \
	-steer data/scripts/scenario/steer_run.lua -play scenario_input.txt &
pid=$!

used_ticks() {
	sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }'
}

(
	until grep -q "World seed: $today" logger.txt 2>/dev/null && grep -q "Finding player pos" logger.txt; do
		kill -0 "$pid" 2>/dev/null || exit 0
		sleep 0.1
	done
	if [ "$signal" != KILL ]; then
		until_ticks=$(($(used_ticks "$pid") + play_ticks))
		for i in $(seq 120); do
			[ "$(used_ticks "$pid")" -lt "$until_ticks" ] 2>/dev/null || break
			sleep 1
		done
	fi
	kill "-$signal" "$pid" 2>/dev/null
) &
watcher=$!
wait "$pid"
echo "game ended with $?"
kill "$watcher" 2>/dev/null
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
# A game left running in this folder is one the launcher lost.
sleep 1
for proc in /proc/[0-9]*; do
	[ "$(readlink "$proc/cwd")" = "$PWD" ] || continue
	[ "$(readlink "$proc/exe")" = "$game" ] || continue
	echo "a game the launcher lost: ${proc#/proc/}"
	kill -KILL "${proc#/proc/}"
done
exit 0
