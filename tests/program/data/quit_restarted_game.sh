#!/bin/sh
# Beside a game whose New game restarts it: passes the output on, and once the restarted game (started
# with "-no_logo_splashes", in this folder, without the playback) has loaded its new player and played
# a few seconds, quits it as a window close does (SIGTERM: it saves and ends).
game="$1"
while IFS= read -r line; do
	printf '%s\n' "$line"
	case "$line" in
	*"Loading player (new)"*)
		sleep 4
		for proc in /proc/[0-9]*; do
			[ "$(readlink "$proc/cwd")" = "$PWD" ] || continue
			[ "$(readlink "$proc/exe")" = "$game" ] || continue
			tr '\0' ' ' <"$proc/cmdline" | grep -q -- "-no_logo_splashes" && kill -TERM "${proc#/proc/}"
		done
		;;
	esac
done
