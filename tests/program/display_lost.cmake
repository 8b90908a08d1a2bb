# The window system going away under a running game (here its X server is killed) ends the process from
# inside a frame. The game then ends at once with 1 and a log line, instead of destroying the world under
# its running workers (which corrupted the heap). Skipped where no Xvfb is installed.
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
find_program(XVFB Xvfb)
if(NOT XVFB)
    message(STATUS "no Xvfb: skipped")
    return()
endif()
set(dir ${WORK_DIR}/display_lost)
linked_game_folder(${dir})
file(WRITE ${dir}/stay.txt "0, 16 ms : randomseed 4242\n")

# A display of its own, chosen free by Xvfb; killed once the player is in the world.
set(ENV{SDL_VIDEODRIVER} x11)
set(ENV{SDL_AUDIODRIVER} dummy)
program_threads_environment()
program_time_limit(time_limit 300)
execute_process(
    COMMAND sh -c "\"$1\" -displayfd 1 -screen 0 640x360x24 > display.txt 2>/dev/null & server=$!
        for i in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
        DISPLAY=:$(head -n 1 display.txt) \"$0\" -always_store_userdata_in_workdir -single_threaded_loading -play stay.txt & game=$!
        for i in $(seq 1200); do grep -q 'SpawnPlayer' logger.txt 2>/dev/null && break; sleep 0.1; done
        sleep 1; kill -KILL $server; wait $game" ${PROGRAM} ${XVFB}
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${time_limit})
file(READ ${dir}/logger.txt log)
expect_in("${log}" "SpawnPlayer, because no joystick is connected\n" "display lost")
expect_in("${log}" "The program ends without its quit; the world is not saved\n" "display lost")
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "the game ended with ${rc} when its display went away, not 1\n${out}\n${err}")
endif()
