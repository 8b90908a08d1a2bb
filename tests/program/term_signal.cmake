# SIGTERM to a running game: it quits as on a window close, saves the world and ends with 0.
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
set(dir ${WORK_DIR}/term)
linked_game_folder(${dir})
file(REMOVE ${dir}/data/magic_numbers.xml)
file(WRITE ${dir}/data/magic_numbers.xml "<MagicNumbers WORLD_SEED=\"777\" >\n</MagicNumbers>\n")
# A playback that never quits by itself.
file(WRITE ${dir}/stay.txt "0, 16 ms : randomseed 4242\n")

# The signal comes once the world is loaded and the player is in it.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
program_threads_environment()
program_time_limit(time_limit 300)
execute_process(
    COMMAND sh -c "\"$0\" -always_store_userdata_in_workdir -single_threaded_loading -play stay.txt & game=$!
        for i in $(seq 1200); do grep -q 'SpawnPlayer' logger.txt 2>/dev/null && break; sleep 0.1; done
        sleep 1; kill -TERM $game; wait $game" ${PROGRAM}
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${time_limit})
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game ended with ${rc} on SIGTERM\n${err}")
endif()
file(READ ${dir}/logger.txt log)
expect_in("${log}" "SpawnPlayer, because no joystick is connected\n" "term")
expect_in("${log}" "player saved to: ??SAV/player.vadiriruv\n" "term")
foreach(file world_state.vadiriruv player.vadiriruv world/.stream_info)
    expect_file(${dir}/save00/${file})
endforeach()

# A quit before the world is handed over (here a signal while the loading screen shows its logos, on
# the first frames): the game's teardown finds its input listeners and ends with 0.
set(dir ${WORK_DIR}/early)
linked_game_folder(${dir})
file(REMOVE ${dir}/data/magic_numbers.xml)
file(WRITE ${dir}/data/magic_numbers.xml "<MagicNumbers WORLD_SEED=\"777\" >\n</MagicNumbers>\n")
program_time_limit(time_limit 300)
execute_process(
    COMMAND sh -c "\"$0\" -always_store_userdata_in_workdir & game=$!
        for i in $(seq 3000); do grep -q 'World seed' logger.txt 2>/dev/null && break; sleep 0.02; done
        kill -TERM $game; wait $game" ${PROGRAM}
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${time_limit})
file(READ ${dir}/logger.txt log)
expect_not_in("${log}" "SpawnPlayer" "the early quit came after the hand-over:")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game ended with ${rc} on a quit while loading\n${out}\n${err}")
endif()
expect_not_in("${out}${err}" "Assert failed" "early quit")
