# Coop in the running game: a second gamepad plugged in while the new player stands brings a second
# player into its slot, where the first stands, and the game turns coop. With the first walked east
# until the camera, which follows the middle of the two, has lost sight of the second, an arrow to the
# second stands inside the screen's west edge, turned towards it (the run checks its pose against the
# camera and the player). Screenshots show the two players together and the arrows.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The runs' settings, with the gamepads switched on in the options (they are off until a player turns
# them on).
set(pads_config ${WORK_DIR}/gamepads_config.xml)
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${pads_config} "<Config backbuffer_width=\"427\" backbuffer_height=\"242\" fullscreen=\"0\" window_w=\"640\"
  window_h=\"360\" has_been_started_before=\"1\" joysticks_enabled=\"1\" />\n")
scenario_run(coop_marker SEED 12345 FRAMES 3600 ARGS -single_threaded_loading STEER coop_marker.lua
    FILES ${pads_config} save_shared/config.xml)
scenario_expect_log("OnJoystickConnected()\n")
scenario_expect_log("SpawnPlayer, because joystick 1 joined\n")
scenario_expect_not_in_log("SpawnPlayer, because joystick 0 joined")
if(NOT SCENARIO_LOG MATCHES "first player stands at (-?[0-9.]+ -?[0-9.]+) ")
    message(FATAL_ERROR "the steering logged no first player")
endif()
set(first_at ${CMAKE_MATCH_1})
scenario_expect_log("second player spawned at ${first_at} ")
scenario_expect_log("the arrow to the second player stands at the screen's west edge")
if(NOT SCENARIO_LOG MATCHES "steer: arrow 1 at ")
    message(FATAL_ERROR "the steering logged no arrow to the second player")
endif()
file(GLOB coop_shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH coop_shots coop_shot_count)
scenario_expect_number("pictures of the two players and of the arrows" "${coop_shot_count}" EQUAL 2)
