#!/bin/sh
# A sound designer beside the running game (the PIPE of a scenario run, in the run's folder): passes
# the game's output on and, once the game's log says it watches the interface bank, rebuilds the banks
# with the bank tool (the first argument) into rebuilt/, adds a cue of its own to the interface bank
# and moves that bank over the running game's in one step. The log, not the output, is read: the game
# writes each log line to its file at once, while its output reaches a pipe in blocks.
tool="$1"
# A background command would read nothing: the shell hands it an empty input unless told otherwise.
exec 3<&0
cat <&3 &
passing=$!
while kill -0 "$passing" 2>/dev/null; do
    if grep -q "AudioEngine - watching data/audio/Desktop/ui.bank" logger.txt 2>/dev/null; then
        "$tool" rebuilt >/dev/null || exit 1
        printf 'event ui/designer_chime\n  sound ui/button_select.wav\n  bus bus:/ui\n  spatial 0\nend\n' \
            >>rebuilt/audio/Desktop/ui.bank || exit 1
        mv rebuilt/audio/Desktop/ui.bank data/audio/Desktop/ui.bank || exit 1
        break
    fi
    sleep 0.05
done
wait "$passing"
