# The pause menu's daily run as a player meets it: the game runs under a display that lives only as long
# as the program its launcher started (as a display wrapper's does), with threaded loading, over a saved
# normal game that "-daily_run" continued. Yes on the question ends that game and the day's world is
# played in its place, under the same launcher, and quits with its save; the next start continues the
# day's world. When the day's game is killed before it saved anything, the next start's notice says
# that a new game begins, and one does.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)
find_program(XVFB Xvfb)
if(NOT XVFB)
    message(STATUS "no Xvfb: skipped")
    return()
endif()
string(TIMESTAMP today "%Y%m%d")

# daily_run_from_the_menu(<signal> <rc_var>): continues the folder's game with "-daily_run" under a
# display of its own and steers Pause, Daily run, Yes. Once the day's player is placed and has played a
# few seconds of the game's own processor time, the game the launcher waits for gets <signal>; then the
# display goes. A game still running in the folder after that (one the launcher no longer waits for) is
# killed. <rc_var>: the launched game's end.
function(daily_run_from_the_menu signal rc_var)
    # Escape opens the pause menu.
    _scenario_write_tunables(${SCENARIO_DIR} 12345 "ESC_QUITS_GAME=0")
    _scenario_write_playback(${SCENARIO_DIR}/scenario_input.txt 4242 18000 "")
    _scenario_copy_steering(${SCENARIO_DIR} daily_run_menu.lua)
    file(REMOVE ${SCENARIO_DIR}/logger.txt)
    set(ENV{SDL_VIDEODRIVER} x11)
    set(ENV{SDL_AUDIODRIVER} dummy)
    program_threads_environment()
    program_time_limit(time_limit 600)
    execute_process(
        COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/data/daily_run_menu.sh ${XVFB} ${PROGRAM} ${today} ${signal}
        WORKING_DIRECTORY ${SCENARIO_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${time_limit})
    if(out MATCHES "steer: failed: [^\n]*")
        message(FATAL_ERROR "the pause menu's daily run: ${CMAKE_MATCH_0}")
    endif()
    expect_in("${out}" "steer: clicking Yes" "the output (the steering did not reach Yes)")
    if(out MATCHES "a game the launcher lost: [0-9]+")
        message(FATAL_ERROR "the pause menu's daily run left ${CMAKE_MATCH_0}")
    endif()
    file(READ ${SCENARIO_DIR}/logger.txt SCENARIO_LOG)
    set(SCENARIO_LOG "${SCENARIO_LOG}" PARENT_SCOPE)
    string(REGEX MATCH "game ended with ([0-9]+)" found "${out}")
    set(${rc_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

scenario_run(daily SEED 12345 FRAMES 120 FILES ${DATA_DIR}/../config.xml config.xml)
daily_run_from_the_menu(TERM rc)
# The log is the day's game's: it was played, under the launcher, and quit with its save.
scenario_expect_log("World seed: ${today}\n" "Loading player (new): data/entities/player_rng_items.xml\n"
    "Autosaved the quit's save at frame")
scenario_expect_not_in_log("ends without its quit")
scenario_expect_number("the day's game's end" "${rc}" EQUAL 0)
expect_no_file(${SCENARIO_DIR}/save00/.session_running)
scenario_run(daily AGAIN FRAMES 120 TUNABLES ESC_QUITS_GAME=1 ARGS -daily_run)
scenario_expect_log("World seed: ${today}\n" "Loading player: ??SAV/player\n")
scenario_expect_not_in_log("did not end cleanly" "-daily_run: the saved game")

# The day's game killed before its first save: nothing of it, nor of the game it replaced, is left.
daily_run_from_the_menu(KILL rc)
scenario_expect_log("World seed: ${today}\n" "Loading player (new): data/entities/player_rng_items.xml\n")
scenario_expect_not_in_log("Autosav")
expect_file(${SCENARIO_DIR}/save00/.session_running)
scenario_run(daily AGAIN FRAMES 1500 TUNABLES ESC_QUITS_GAME=1 STEER autosave_notice.lua)
scenario_expect_log("the notice says $menuautosave_anew_text\n" "Generating world state\n"
    "Loading player (new)")
scenario_expect_not_in_log("Continuing from the autosave")
