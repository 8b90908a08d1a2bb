# The game-over screen through the real program. A player whose start is a pool of lava dies there; the
# screen shows its title with the next button; the button shows the run's statistics beside the best of
# all runs (the cause of death among them) with New game and Quit; Quit fades to black and ends the
# program (its closing save follows the click within half a second), and the ended run's saves are
# cleared. The run's play time is the game frames it lasted, not zero: the player dies within a second or
# so, which the page shows in whole seconds (0:00:00 under one). With the replay recorder on, the first
# page's "Save replay" opens the clip editor, which saves the run's end as a GIF.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_lava_pool_files(lava_files)

# The steering clicks the next button and Quit where they stand in the shipped window, once the screen is
# up; Quit is its last step.
scenario_run(over SEED 12345 FRAMES 1500 SHIPPED_WINDOW ARGS -single_threaded_loading
    FILES ${lava_files} STEER game_over.lua)
scenario_expect_log("HandleEvent - Player Entity Destroyed\n")
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("screenshots of the game-over pages" "${count}" EQUAL 2)
if(NOT SCENARIO_LOG MATCHES "steer: Quit clicked at frame ([0-9]+)")
    message(FATAL_ERROR "the steering logged no click of Quit")
endif()
set(clicked ${CMAKE_MATCH_1})
if(NOT SCENARIO_LOG MATCHES "Autosaving the quit's save at frame ([0-9]+)")
    message(FATAL_ERROR "the game took no closing save after Quit")
endif()
math(EXPR quit_after "${CMAKE_MATCH_1} - ${clicked}")
scenario_expect_number("frames from the click of Quit to the closing save" "${quit_after}" LESS_EQUAL 30)
foreach(save player.vadiriruv world_state.vadiriruv)
    expect_no_file(${SCENARIO_DIR}/save00/${save})
endforeach()
file(GLOB runs ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
file(RELATIVE_PATH run_file ${SCENARIO_DIR} ${runs})
scenario_save_xml(run plain ${run_file})
scenario_xml_value(playtime "${run}" stats playtime)
scenario_xml_value(playtime_text "${run}" stats playtime_str)
scenario_expect_number("the run's play time in seconds" "${playtime}" GREATER 0)
if(NOT playtime_text MATCHES "^0:00:0[0-9]$")
    message(FATAL_ERROR "the run's play time text: '${playtime_text}'")
endif()

# With the replay recorder on, the first page also offers "Save replay": a click opens the clip editor
# over the paused game, and Enter saves the run's last seconds, the death among them, as a GIF.
file(READ ${DATA_DIR}/../config.xml config)
string(REPLACE "<Config " "<Config replay_recorder_enabled=\"1\" " config "${config}")
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/recorder_config.xml "${config}")
scenario_run(replay SEED 12345 FRAMES 1500 SHIPPED_WINDOW ARGS -single_threaded_loading
    FILES ${lava_files} ${WORK_DIR}/recorder_config.xml config.xml STEER game_over_replay.lua)
file(GLOB gifs ${SCENARIO_DIR}/screenshots_animated/tolvek-*.gif)
list(LENGTH gifs gif_count)
scenario_expect_number("GIFs saved from the game-over screen" "${gif_count}" EQUAL 1)
scenario_expect_log("Saved the gif ??REC/screenshots_animated/tolvek-")
