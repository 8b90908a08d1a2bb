# Sound banks changed while the game runs. With the developers' DEBUG_AUDIO_DEV_MODE the game watches
# every bank it reads: the player opens the inventory (its sound reads the interface bank), a designer
# beside the game rebuilds the banks with tools/make_audio_banks and adds a cue of their own to the
# interface bank, and the running game reads that bank again, new cue and all, before the player closes
# the inventory and quits.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(STRINGS ${DATA_DIR}/audio/Desktop/ui.bank shipped_events REGEX "^event ")
list(LENGTH shipped_events shipped_count)
math(EXPR rebuilt_count "${shipped_count} + 1")

# The release's tunables, read last, switch the developers' modes off: this run brings its own.
file(WRITE ${WORK_DIR}/dev_mode_tunables.xml "<MagicNumbers DEBUG_AUDIO_DEV_MODE=\"1\" >\n</MagicNumbers>\n")
scenario_run(rebuilt_bank FRAMES 1500 FILES ${WORK_DIR}/dev_mode_tunables.xml data/magic_numbers_disable_debug.xml
    STEER audio_banks.lua
    PIPE sh ${CMAKE_CURRENT_LIST_DIR}/rebuild_ui_bank.sh ${AUDIO_BANK_TOOL})
set(watched "AudioEngine - watching data/audio/Desktop/ui.bank\n")
set(reloaded "AudioEngine - reloaded bank data/audio/Desktop/ui.bank (${rebuilt_count} events)\n")
scenario_expect_log("${watched}" "${reloaded}" "player saved to: ??SAV/player.vadiriruv\n")
string(FIND "${SCENARIO_LOG}" "${watched}" watched_at)
string(FIND "${SCENARIO_LOG}" "${reloaded}" reloaded_at)
string(FIND "${SCENARIO_LOG}" "player saved to:" saved_at)
if(NOT watched_at LESS reloaded_at OR NOT reloaded_at LESS saved_at)
    message(FATAL_ERROR "the bank is watched, then read again while the game runs, before the quit saves:\n${SCENARIO_LOG}")
endif()
scenario_expect_not_in_log("kept as it was" "Audio error")
