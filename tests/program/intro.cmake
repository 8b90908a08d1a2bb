# The wake-up intro of a new world through the real program (a playback counts its beats by frames): the
# night sky with its constellations, the dawn, the player asleep and standing up; then the controls are
# the player's and D walks. The intro counts as played: the world is saved at the quit, and the next new
# world starts at the player.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The steering takes its pictures as the intro reaches them: a constellation, the player curled up
# asleep, the player standing once the controls are handed over, the walk's end. The intro's torch stand
# burns at (270, -90) in the rock niche under the start's ground, out of the walkers' way: D alone walks
# the player east over it.
scenario_run(wake INTRO FRAMES 4500 ARGS -single_threaded_loading STEER intro.lua)
scenario_expect_log("Starting the intro sequence\n" "The intro sequence ended\n"
    "Loading player (new): data/entities/player.xml\n")
# The torch stand is made at (270, -90), its foot on the niche's floor (row -77), and stays there: on the
# walk's start and end it is still upright in the niche.
file(READ ${SCENARIO_DIR}/logger.txt log)
foreach(moment "as the walk starts" "where the walk stopped")
    if(NOT log MATCHES "the torch stand ${moment} at (2[67][0-9][.][0-9]) (-[0-9.]+) turned (-?[0-9.]+)")
        message(FATAL_ERROR "the steering found no torch stand in the niche ${moment}")
    endif()
    scenario_expect_number("the torch stand's x ${moment}" "${CMAKE_MATCH_1}" GREATER 267)
    scenario_expect_number("the torch stand's x ${moment}" "${CMAKE_MATCH_1}" LESS 273)
    scenario_expect_number("the torch stand's height ${moment}" "${CMAKE_MATCH_2}" GREATER -93)
    scenario_expect_number("the torch stand's height ${moment}" "${CMAKE_MATCH_2}" LESS -87)
    scenario_expect_number("the torch stand's turn ${moment}" "${CMAKE_MATCH_3}" LESS 0.2)
    scenario_expect_number("the torch stand's turn ${moment}" "${CMAKE_MATCH_3}" GREATER -0.2)
endforeach()
expect_file(${SCENARIO_DIR}/save00/persistent/flags/intro_has_played)
expect_no_file(${SCENARIO_DIR}/save00/persistent/flags/intro_skipped_music_bug)
expect_file(${SCENARIO_DIR}/save00/world_state.vadiriruv)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the woken player's x where its walk east from 210 stopped" "${x}" GREATER_EQUAL 270)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("screenshots of the intro" "${count}" EQUAL 4)

# Quitting during the intro keeps no world: the next start is new, and plays the intro again.
scenario_run(left INTRO FRAMES 120 ARGS -single_threaded_loading)
scenario_expect_log("Starting the intro sequence\n")
expect_no_file(${SCENARIO_DIR}/save00/world_state.vadiriruv)
scenario_run(left AGAIN FRAMES 30 ARGS -single_threaded_loading)
scenario_expect_log("Starting the intro sequence\n")
