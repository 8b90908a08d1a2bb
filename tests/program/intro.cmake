# The wake-up intro of a new world through the real program (a playback counts its beats by frames): the
# night sky with its constellations, the dawn, the player asleep and standing up; then the controls are
# the player's and D walks. The intro counts as played: the world is saved at the quit, and the next new
# world starts at the player.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Beats are 40 frames: the closing step runs from frame 2401 to 3361, lets the player in at 70 % of it
# and stands it up from 90 %; the hand-over follows when the stand-up animation has played.
# The pictures: a constellation, the player curled up asleep, the player standing, the walk's end. The
# walk east meets the intro's torch stand at 270, a pole of wood as tall as the player and ground like
# every body: a third of a second of the jetpack takes the player over it, and on to the yard's barrels,
# against which it stands at about 306.
scenario_run(wake INTRO FRAMES 3800 ARGS -single_threaded_loading
    INPUT "600: kd F2" "601: ku F2" "3300: kd F2" "3301: ku F2" "3380: kd F2" "3381: ku F2"
          "3500: kd D" "3545: kd W" "3565: ku W" "3740: ku D" "3760: kd F2" "3761: ku F2")
scenario_expect_log("Starting the intro sequence\n" "The intro sequence ended\n"
    "Loading player (new): data/entities/player.xml\n")
# The torch stand's point lies under our ground line (row -112 there): it is lifted to stand on it.
file(READ ${SCENARIO_DIR}/logger.txt log)
if(NOT log MATCHES "The intro's torch stand is set down at 270, (-[0-9.]+)\n")
    message(FATAL_ERROR "no torch stand set down at x 270 in the log")
endif()
scenario_expect_number("the torch stand's height over the ground line" "${CMAKE_MATCH_1}" LESS -112)
expect_file(${SCENARIO_DIR}/save00/persistent/flags/intro_has_played)
expect_no_file(${SCENARIO_DIR}/save00/persistent/flags/intro_skipped_music_bug)
expect_file(${SCENARIO_DIR}/save00/world_state.vadiriruv)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the woken player's x after four seconds of D from 210" "${x}" GREATER_EQUAL 300)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("screenshots of the intro" "${count}" EQUAL 4)

# Quitting during the intro keeps no world: the next start is new, and plays the intro again.
scenario_run(left INTRO FRAMES 120 ARGS -single_threaded_loading)
scenario_expect_log("Starting the intro sequence\n")
expect_no_file(${SCENARIO_DIR}/save00/world_state.vadiriruv)
scenario_run(left AGAIN FRAMES 30 ARGS -single_threaded_loading)
scenario_expect_log("Starting the intro sequence\n")
