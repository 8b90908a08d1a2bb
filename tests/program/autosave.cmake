# The autosave through the real program on the shipped data. A session saves itself every second of
# play here (AUTOSAVE_INTERVAL_SECONDS=1); a SIGKILL at any moment of play, of an autosave or of the
# quit's save leaves one whole set, and the next start shows the autosave notice, whose OK continues the
# game from that set: the newest whose save had finished, or the one being switched in at the kill.
include(${CMAKE_CURRENT_LIST_DIR}/autosave_helpers.cmake)

set(tunables AUTOSAVE_INTERVAL_SECONDS=1)

# A clean session: autosaves while walking, then the quit's save becomes the set and the session ends
# cleanly (no marker left).
scenario_run(walk FRAMES 1500 TUNABLES ${tunables} STEER autosave_walk.lua)
scenario_expect_log("Autosaved at frame 60 in ")
scenario_expect_log("Autosaved the quit's save at frame ")
expect_no_file(${SCENARIO_DIR}/save00/.session_running)
autosave_expect_set_whole(${SCENARIO_DIR} quit_frame)
autosave_last_set_frame("${SCENARIO_LOG}" logged_done logged_started)
scenario_expect_number("the set's frame" "${quit_frame}" EQUAL ${logged_done})

# Killed while walking: the next start shows the notice (the screenshot shows it) and its OK continues
# from the last autosave; the continued world state says so.
autosave_killed_run(${SCENARIO_DIR} 7000 "20, 16 ms : kd D" rc)
scenario_expect_number("the killed run's end" "${rc}" EQUAL 137)
expect_file(${SCENARIO_DIR}/save00/.session_running)
file(READ ${SCENARIO_DIR}/logger.txt killed_log)
autosave_last_set_frame("${killed_log}" done started)
autosave_expect_set_whole(${SCENARIO_DIR} set_frame)
autosave_expect_set_of_log(${set_frame} "${done}" "${started}" ${quit_frame})
scenario_run(walk AGAIN FRAMES 1500 STEER autosave_notice_walk.lua)
scenario_expect_log("Continuing from the autosave of frame ${set_frame} (")
scenario_expect_log("DEBUG_LOADED_FROM_AUTOSAVE: 1\n")
scenario_expect_not_in_log("Loading player (new)")
file(GLOB notice_shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH notice_shots notice_shot_count)
scenario_expect_number("screenshots of the notice" "${notice_shot_count}" EQUAL 1)
expect_no_file(${SCENARIO_DIR}/save00/.session_running)
scenario_world_state(world)
scenario_xml_value(loaded "${world}" WorldStateComponent DEBUG_LOADED_FROM_AUTOSAVE)
scenario_expect_number("the continued world's autosave flag" "${loaded}" EQUAL 1)

# Twenty kills in a row, each at its own moment: a fifth at a random time of play (3 to 12 s after the
# start, so also before the notice is answered), the others at a random moment after a save begins (an
# autosave, or the quit's closing screenshot in a run that quits at frame 240), 0 to 250 ms into it. A
# start after a kill never loads a world without continuing the set the kill left whole.
set(previous_set ${set_frame})
set(previous_killed OFF)
# Each try walks a second one way and a second back, so that the player stays about the yard: held east
# for the whole of every try, it walked on past the yard into the creatures and the tripwire farther
# east, and its death ended the run. A kill, a set taken mid-walk or a leg cut short by what it meets
# leaves the player off where its try began, so each try walks first toward where the tries began, judged
# by the player's place in the set it continues: it never ends more than a leg's walk from there.
scenario_save_xml(home_player player save00/autosave/player.vadiriruv)
scenario_xml_value(home_x "${home_player}" _Transform position.x)
foreach(try RANGE 1 20)
    scenario_save_xml(set_player player save00/autosave/player.vadiriruv)
    scenario_xml_value(set_x "${set_player}" _Transform position.x)
    if(set_x GREATER home_x)
        set(legs "30: kd A" "90: ku A, kd D" "150: ku D")
    else()
        set(legs "30: kd D" "90: ku D, kd A" "150: ku A")
    endif()
    message(STATUS "try ${try}: the player at ${set_x}, the tries began at ${home_x}")
    set(walking ${kAutosaveNoticeOk} ${legs})
    set(quitting ${kAutosaveNoticeOk} ${legs} "240: kd Escape")
    string(RANDOM LENGTH 4 ALPHABET 0123456789 RANDOM_SEED ${try} digits)
    math(EXPR kind "${try} % 5")
    math(EXPR delay_ms "${digits} % 250")
    if(kind EQUAL 0)
        math(EXPR after_ms "3000 + ${digits} % 9000")
        autosave_killed_run(${SCENARIO_DIR} ${after_ms} "${walking}" rc)
        set(when "${after_ms} ms after the start")
    elseif(kind EQUAL 1 OR kind EQUAL 3)
        autosave_killed_run_after(${SCENARIO_DIR} "Autosaving the quit's save" ${delay_ms} "${quitting}" rc)
        set(when "${delay_ms} ms after the quit began")
    else()
        autosave_killed_run_after(${SCENARIO_DIR} "Autosaving at frame" ${delay_ms} "${walking}" rc)
        set(when "${delay_ms} ms after an autosave began")
    endif()
    file(READ ${SCENARIO_DIR}/logger.txt log)
    if(previous_killed)
        if(log MATCHES "Continuing from the autosave of frame ([0-9]+) \\(")
            scenario_expect_number("try ${try}: the continued set" "${CMAKE_MATCH_1}" EQUAL ${previous_set})
        elseif(log MATCHES "Loading took")
            message(FATAL_ERROR "try ${try}: a world loaded without continuing the set:\n${log}")
        endif()
    elseif(log MATCHES "Continuing from the autosave")
        message(FATAL_ERROR "try ${try}: a start after a clean end continued from the autosave:\n${log}")
    endif()
    autosave_last_set_frame("${log}" done started)
    autosave_expect_set_whole(${SCENARIO_DIR} set_frame)
    autosave_expect_set_of_log(${set_frame} "${done}" "${started}" ${previous_set})
    # A kill after the quit's save was taken as the set, in the program's teardown, ends a clean session.
    # The marker goes first and the log says so after: a kill between the two leaves no marker and the
    # quit's save as the set, without the line.
    if(rc EQUAL 0 OR log MATCHES "Autosaved the quit's save")
        expect_no_file(${SCENARIO_DIR}/save00/.session_running)
        set(previous_killed OFF)
    elseif(NOT EXISTS ${SCENARIO_DIR}/save00/.session_running AND
           log MATCHES "Autosaving the quit's save at frame ${set_frame}\n")
        scenario_expect_number("try ${try}: the run's end" "${rc}" EQUAL 137)
        set(previous_killed OFF)
    else()
        scenario_expect_number("try ${try}: the run's end" "${rc}" EQUAL 137)
        expect_file(${SCENARIO_DIR}/save00/.session_running)
        set(previous_killed ON)
    endif()
    set(previous_set ${set_frame})
    autosave_log_moment("${log}" moment)
    message(STATUS "try ${try}: killed ${when} (ended with ${rc}, ${moment}); the set of frame ${set_frame}")
endforeach()

# An ended run cannot be continued: a player dead in lava is killed with the game before the quit, and
# the next start (after the notice) begins anew instead of bringing the run back from its autosave. The
# first run lasts until its player has died in the lava (steer/lava_death.lua: how long the burning
# takes is the world's chance).
scenario_lava_pool_files(lava_files)
scenario_run(lava SEED 12345 TUNABLES ${tunables} ARGS -single_threaded_loading STEER lava_death.lua
    FILES ${lava_files})
scenario_expect_log("HandleEvent - Player Entity Destroyed\n")
autosave_killed_run_after(${SCENARIO_DIR} "The run has ended: its autosave goes" 200 "" rc)
scenario_expect_number("the killed dead run's end" "${rc}" EQUAL 137)
file(READ ${SCENARIO_DIR}/logger.txt dead_log)
expect_in("${dead_log}" "HandleEvent - Player Entity Destroyed\n" "the dead run")
expect_no_file(${SCENARIO_DIR}/save00/autosave)
scenario_run(lava AGAIN FRAMES 1500 ARGS -single_threaded_loading STEER autosave_notice.lua)
scenario_expect_log("The run had ended before the kill; the game starts anew\n")
scenario_expect_log("Loading player (new): data/entities/player.xml\n")

# A bad set after a kill costs only the set: its manifest cut in half (as a damaged disk may leave it),
# the notice's continue moves the set aside as autosave.damaged and goes on from the save folder's own
# player and world, which stay; no new player starts.
scenario_run(bad FRAMES 1500 TUNABLES ${tunables} STEER autosave_walk.lua)
autosave_killed_run(${SCENARIO_DIR} 7000 "20, 16 ms : kd D" rc)
scenario_expect_number("the killed run's end" "${rc}" EQUAL 137)
set(manifest ${SCENARIO_DIR}/save00/autosave/manifest.txt)
expect_file(${manifest})
file(READ ${manifest} whole)
string(LENGTH "${whole}" length)
math(EXPR half "${length} / 2")
string(SUBSTRING "${whole}" 0 ${half} cut)
file(WRITE ${manifest} "${cut}")
scenario_run(bad AGAIN FRAMES 1500 STEER autosave_notice_walk.lua)
set(aside "The autosave set cannot be continued (manifest.txt is missing or cut): moved aside as autosave.damaged")
scenario_expect_log("${aside}; the game continues from the save folder\n")
scenario_expect_log("Loading player: ??SAV/player\n")
scenario_expect_not_in_log("Loading player (new)" "the game starts anew")
expect_file(${SCENARIO_DIR}/save00/autosave.damaged/manifest.txt)
