# A newcomer's first start through the real program on the shipped data: the logos, the title movie over
# the wake-up intro, then the controls. The game offers no way to skip them (the README says how long
# the first start takes): a start that presses Return, space, the left button, F and E over them from
# its first frame comes to the controls in the same frame as one that presses nothing. The next start,
# a continued game, has neither the movie nor the intro.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The frames from the game's first frame to the controls, as the steering logged them.
function(first_start_control_frames out_var what)
    if(NOT SCENARIO_LOG MATCHES "steer: in control ([0-9]+) frames after the first frame of the game")
        message(FATAL_ERROR "${what}: the steering logged no hand-over of the controls")
    endif()
    message(STATUS "${what}: in control ${CMAKE_MATCH_1} frames after the game's first frame")
    set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

set(shared_script ${CMAKE_CURRENT_LIST_DIR}/steer/first_start.lua data/scripts/scenario/first_start.lua)
scenario_run(pressing FIRST_START INTRO TUNABLES DEBUG_NO_LOGO_SPLASHES=0 ARGS -single_threaded_loading
    STEER first_start.lua FILES ${shared_script})
scenario_expect_log("Playing the intro movie data/video/intro.mpg\n" "steer: pressed round 1, state intro"
    "The intro movie ended\n" "Starting the intro sequence\n" "The intro sequence ended\n")
# The first round of presses came while the movie still played.
string(FIND "${SCENARIO_LOG}" "steer: pressed round 1," pressed_at)
string(FIND "${SCENARIO_LOG}" "The intro movie ended" movie_end_at)
scenario_expect_number("the first presses' place in the log before the movie's end" "${pressed_at}" LESS
    "${movie_end_at}")
first_start_control_frames(pressing "a first start pressing keys")

scenario_run(idle FIRST_START INTRO TUNABLES DEBUG_NO_LOGO_SPLASHES=0 ARGS -single_threaded_loading
    STEER first_start_idle.lua FILES ${shared_script})
scenario_expect_log("The intro movie ended\n" "The intro sequence ended\n")
first_start_control_frames(idle "a first start pressing nothing")

# The 84 beats of the intro at 90 a minute (40 frames each) come before the stand-up, whatever is pressed.
scenario_expect_number("frames to the controls of the idle start" "${idle}" GREATER 3360)
math(EXPR difference "${pressing} - ${idle}")
scenario_expect_number("frames the presses saved" "${difference}" GREATER -3)

# The second start continues the world: no movie, no intro, the controls within a second or so.
scenario_run(pressing AGAIN ARGS -single_threaded_loading STEER first_start_idle.lua FILES ${shared_script})
expect_not_in("${SCENARIO_LOG}" "Playing the intro movie" "a continued game")
expect_not_in("${SCENARIO_LOG}" "Starting the intro sequence" "a continued game")
first_start_control_frames(again "the second start")
scenario_expect_number("frames to the controls of the second start" "${again}" LESS 120)
