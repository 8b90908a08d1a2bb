# Shared by the scripts that play the real game for figures (sourced, not run).

# A fresh game folder in $1 from the data folder $2 with the user configuration $3 (a Config element):
# a copy of the data (the game writes below it), an intro already played, no logos, no start message,
# Escape quits, world 777.
prepare_play_folder() {
    local dir=$1 data=$2 config=$3
    rm -rf "$dir"
    mkdir -p "$dir/save_shared" "$dir/save00/persistent/flags"
    cp -r "$data" "$dir/data"
    echo "$config" >"$dir/save_shared/config.xml"
    : >"$dir/save00/persistent/flags/intro_has_played"
    sed -i 's|<MagicNumbers|<MagicNumbers ESC_QUITS_GAME="1" DEBUG_NO_LOGO_SPLASHES="1" DEBUG_SKIP_THE_START_MESSAGE="1" WORLD_SEED="777"|' \
        "$dir/data/magic_numbers.xml"
    if [[ -f $dir/data/magic_numbers_disable_debug.xml ]]; then # the release tunables are read after them
        sed -i 's|DEBUG_NO_LOGO_SPLASHES="0"|DEBUG_NO_LOGO_SPLASHES="1"|; s|DEBUG_SKIP_THE_START_MESSAGE="0"|DEBUG_SKIP_THE_START_MESSAGE="1"|' \
            "$dir/data/magic_numbers_disable_debug.xml"
    fi
}

# The playback lines of a shot twice a second at the point ($2, $3) until frame $1; a playback's mouse
# positions are in the 1280 x 720 interface's space whatever the window's size. Unsorted.
shoot_lines() {
    local last=$1 x=$2 y=$3 f
    for ((f = 45; f + 2 < last; f += 30)); do
        echo "$f, 16 ms : mm $x $y"
        echo "$((f + 1)), 16 ms : md $x $y left"
        echo "$((f + 2)), 16 ms : mu $x $y left"
    done
}

# The playback lines of a walk right for 4 s and left for 4 s, over and over until frame $1, shooting
# twice a second at the point ($2, $3) as shoot_lines does; unsorted, without the seed line.
walk_and_shoot_lines() {
    local last=$1 x=$2 y=$3 f
    for ((f = 30; f + 480 < last; f += 480)); do
        echo "$f, 16 ms : kd D"
        echo "$((f + 240)), 16 ms : ku D, kd A"
        echo "$((f + 479)), 16 ms : ku A"
    done
    shoot_lines "$last" "$x" "$y"
}
