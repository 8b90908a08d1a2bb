#!/bin/sh
# Beside a game whose New game restarts it: passes the output on, and once the restarted game (started
# with "-no_logo_splashes", in this folder, without the playback) has loaded its new player and played
# a few seconds, quits it as a window close does (SIGTERM: it saves and ends).
#
# The seconds are the game's processor time from then on, not the clock's: a loaded machine plays fewer
# frames in a second of the clock, but about as many in a second of the game's own work.
game="$1"
play_ticks=$((4 * $(getconf CLK_TCK)))
# Only a game that never gets on is quit by the clock.
give_up_seconds=120

# The restarted game's process id, or nothing while there is none.
restarted_game() {
	for proc in /proc/[0-9]*; do
		[ "$(readlink "$proc/cwd")" = "$PWD" ] || continue
		[ "$(readlink "$proc/exe")" = "$game" ] || continue
		tr '\0' ' ' <"$proc/cmdline" | grep -q -- "-no_logo_splashes" && echo "${proc#/proc/}"
	done
}

# The process's user and system time together, in clock ticks (its name, in parentheses, may hold
# spaces, so the fields are counted from after it).
used_ticks() {
	sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }'
}

while IFS= read -r line; do
	printf '%s\n' "$line"
	case "$line" in
	*"Loading player (new)"*)
		for pid in $(restarted_game); do
			until_ticks=$(($(used_ticks "$pid") + play_ticks))
			waited=0
			while [ "$(used_ticks "$pid")" -lt "$until_ticks" ] 2>/dev/null && [ "$waited" -lt "$give_up_seconds" ]; do
				sleep 1
				waited=$((waited + 1))
			done
			kill -TERM "$pid" 2>/dev/null
		done
		;;
	esac
done
