#!/usr/bin/env bash
# Plays the real game by hand under Xvfb, as a player would: a virtual screen, the game from a fresh
# folder with the shipped data (the real first start: release notes, logos, title movie, intro), and
# commands that press and hold keys, move and click the mouse and take screenshots of the screen.
#
# No window manager is needed: with none, X gives the keyboard to the window under the pointer, so
# `start` puts the pointer over the game's window, and the keys then reach it. Keep the pointer inside
# the window (every mouse command here does).
#
# usage: scripts/play-under-xvfb.sh <command> [arguments]
#   start <folder> [--fresh] [--size WxH] [--window WxH] [--cpus LIST] [--binary FILE] [-- game options]
#                          starts Xvfb (screen WxH, default 1280x720) and the game in <folder>; --fresh
#                          makes the folder anew from the checkout's data (else a continue of what it
#                          holds); --window writes a user configuration with that window size (else the
#                          game's own first-start settings); --cpus pins the game (default 0,1: a player's
#                          two cores; the software renderer is what runs without a graphics card)
#   key KEY...             presses and lets go of each key in turn (xdotool names: a, Tab, Escape, Return,
#                          space, F2, ...)
#   hold KEY SECONDS       holds a key down; several keys at once as "a+w"
#   move X Y               moves the pointer to the screen point
#   click [X Y] [BUTTON]   clicks (1 left, 3 right, 4/5 the wheel) at the point or where the pointer is
#   press BUTTON SECONDS [X Y]  holds a mouse button down (to shoot for a while)
#   shot FILE              a screenshot of the whole screen as PNG
#   running                exits 0 while the game runs
#   stop                   closes the game's window (as a player's close) and ends Xvfb
#
# The display is :135, or PLAY_DISPLAY; the state (process ids, the folder) is kept in
# $XDG_RUNTIME_DIR (else ~/.cache)/play-under-xvfb<display>/, readable by the user alone. The game's log is <folder>/logger.txt, its output <folder>/game.out.
set -euo pipefail

display=${PLAY_DISPLAY:-:135}
state=${XDG_RUNTIME_DIR:-$HOME/.cache}/play-under-xvfb${display//:/-}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export DISPLAY=$display

die() {
    echo "play-under-xvfb: $*" >&2
    exit 1
}

game_window() {
    { xdotool search --name '^Tolvek' 2>/dev/null || true; } | head -1
}

# The game's process: a New game, a daily run or a continue from an autosave starts the program anew
# (a new process, the old one quits), so it is found by its window, else by the id it started with.
game_pid() {
    local window pid=''
    window=$(game_window)
    [[ -z $window ]] || pid=$(xdotool getwindowpid "$window" 2>/dev/null || true)
    if [[ -z $pid && -f $state/game.pid ]]; then
        pid=$(cat "$state/game.pid")
    fi
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null && is_game "$pid" && echo "$pid"
}

# Only a process running a game binary is signalled: a stale id may belong to anything by now.
is_game() {
    local exe
    exe=$(readlink "/proc/$1/exe" 2>/dev/null || true)
    [[ $(basename "$exe") == tolvek* ]]
}

# A fresh start empties its folder only when the folder is new, empty, or one this script made before
# (its mark inside), never the checkout or a folder of someone else's files.
may_wipe() {
    local folder=$1
    [[ ! -e $folder ]] && return 0
    [[ -d $folder ]] || return 1
    [[ $(cd "$folder" && pwd -P) != "$(cd "$repo" && pwd -P)" ]] || return 1
    [[ -z $(ls -A "$folder") || -f $folder/.play-under-xvfb ]]
}

pointer_into_window() {
    local window
    window=$(game_window)
    [[ -n $window ]] || return 0
    if [[ $(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p') != "$window" ]]; then
        xdotool mousemove --window "$window" 640 360
    fi
}

start() {
    local folder=${1:?start: the play folder}
    shift
    local fresh=0 size=1280x720 window='' cpus=0,1 binary=$repo/build/source/game/tolvek
    while (($#)); do
        case $1 in
        --fresh) fresh=1 ;;
        --size) size=$2; shift ;;
        --window) window=$2; shift ;;
        --cpus) cpus=$2; shift ;;
        --binary) binary=$2; shift ;;
        --) shift; break ;;
        *) die "start: unknown option $1" ;;
        esac
        shift
    done
    [[ -x $binary ]] || die "no game binary at $binary (build first)"
    [[ -z $(game_pid || true) ]] || die "a game runs already on $display (stop it first)"
    mkdir -p "$state"
    chmod 700 "$state"
    if ((fresh)); then
        may_wipe "$folder" || die "start: $folder holds files this script did not make (give a new folder)"
        rm -rf "$folder"
        mkdir -p "$folder"
        : >"$folder/.play-under-xvfb"
        cp -r "$repo/data" "$folder/data"
        cp "$repo/config.xml" "$repo/_release_notes.txt" "$repo/_version_hash.txt" "$folder/"
        if [[ -n $window ]]; then
            mkdir -p "$folder/save_shared"
            echo "<Config fullscreen=\"0\" window_w=\"${window%x*}\" window_h=\"${window#*x}\" />" \
                >"$folder/save_shared/config.xml"
        fi
    fi
    [[ -d $folder/data ]] || die "$folder holds no data folder (use --fresh)"
    folder=$(cd "$folder" && pwd)
    echo "$folder" >"$state/folder"
    if ! xdpyinfo >/dev/null 2>&1; then
        Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >"$state/xvfb.log" 2>&1 &
        echo $! >"$state/xvfb.pid"
        for _ in $(seq 50); do
            xdpyinfo >/dev/null 2>&1 && break
            sleep 0.1
        done
    fi
    (cd "$folder" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} taskset -c "$cpus" "$binary" \
        -always_store_userdata_in_workdir "$@" >game.out 2>&1 &
        echo $! >"$state/game.pid")
    for _ in $(seq 300); do
        [[ -n $(game_window) ]] && break
        kill -0 "$(cat "$state/game.pid")" 2>/dev/null || die "the game ended at once (see $folder/game.out)"
        sleep 0.1
    done
    [[ -n $(game_window) ]] || die "no game window after 30 s"
    pointer_into_window
    echo "started: display $display, game $(cat "$state/game.pid"), folder $folder"
}

# The game quits on SIGTERM as on a player's close of its window (xdotool's windowclose would destroy
# the window under it instead, which the next start reports as a crash).
stop() {
    local pid
    pid=$(game_pid || true)
    if [[ -n $pid ]]; then
        kill -TERM "$pid"
        for _ in $(seq 300); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        ! kill -0 "$pid" 2>/dev/null || echo "play-under-xvfb: the game ($pid) did not quit in 30 s" >&2
    fi
    rm -f "$state/game.pid"
    if [[ -f $state/xvfb.pid ]]; then
        local xvfb
        xvfb=$(cat "$state/xvfb.pid")
        [[ $(basename "$(readlink "/proc/$xvfb/exe" 2>/dev/null || true)") != Xvfb ]] || kill "$xvfb" 2>/dev/null || true
        rm -f "$state/xvfb.pid"
    fi
}

hold() {
    local keys=${1:?hold: key} seconds=${2:?hold: seconds} key
    pointer_into_window
    for key in ${keys//+/ }; do xdotool keydown "$key"; done
    sleep "$seconds"
    for key in ${keys//+/ }; do xdotool keyup "$key"; done
}

click() {
    pointer_into_window
    if (($# >= 2)); then
        xdotool mousemove "$1" "$2"
        shift 2
    fi
    xdotool click "${1:-1}"
}

press() {
    local button=${1:?press: button} seconds=${2:?press: seconds}
    pointer_into_window
    (($# < 4)) || xdotool mousemove "$3" "$4"
    xdotool mousedown "$button"
    sleep "$seconds"
    xdotool mouseup "$button"
}

command=${1:-}
(($#)) && shift
case $command in
start) start "$@" ;;
stop) stop ;;
key)
    pointer_into_window
    for key in "$@"; do
        # Down and up a frame apart, as a finger does: both in one frame can read as no press at all.
        xdotool keydown "$key"
        sleep 0.05
        xdotool keyup "$key"
    done
    ;;
hold) hold "$@" ;;
move) xdotool mousemove "${1:?move: x}" "${2:?move: y}" ;;
click) click "$@" ;;
press) press "$@" ;;
shot) import -window root "${1:?shot: file}" ;;
running) [[ -n $(game_pid || true) ]] ;;
*) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac
