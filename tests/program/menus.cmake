# The pause menu through the real program, with Escape opening the menu instead of quitting: the
# player opens the options, drags the music slider down, binds kick to K in the controls page, goes
# back and picks Save and quit. The game fades out and exits 0 with the world saved, and the user's
# configuration holds the new binding and volume.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The steering clicks where the shipped configuration's 1280 x 720 window shows each control; Save and
# quit is its last step.
scenario_run(menus FRAMES 1500 TUNABLES ESC_QUITS_GAME=0 FILES ${DATA_DIR}/../config.xml config.xml
    STEER menus.lua)
scenario_expect_log("player saved to: ??SAV/player.vadiriruv\n")
scenario_world_state(world)
scenario_save_xml(config plain save_shared/config.xml)
scenario_xml_value(kick "${config}" KeyboardControls key_kick.primary)
scenario_expect_number("the kick binding" "${kick}" EQUAL 14)
scenario_xml_value(kick_name "${config}" KeyboardControls key_kick.primary_name)
if(NOT kick_name STREQUAL "K")
    message(FATAL_ERROR "the kick binding is named '${kick_name}', not K")
endif()
scenario_xml_value(music "${config}" Config audio_music_volume)
scenario_expect_number("the music volume" "${music}" LESS 0.5)
scenario_expect_number("the music volume" "${music}" GREATER 0.0)

# "Low resolution rendering" turned on from the Options page of a game drawn at 1280 x 720: the world is
# drawn at once at the virtual resolution (426 x 240), not again at the size of the option just left,
# which made the frame dearer than with the option off; the choice is kept in the configuration.
file(WRITE ${WORK_DIR}/full_size_config.xml "<Config backbuffer_width=\"1280\" backbuffer_height=\"720\" fullscreen=\"0\" window_w=\"1280\" window_h=\"720\" has_been_started_before=\"1\" />\n")
scenario_run(low_resolution FRAMES 1500 TUNABLES ESC_QUITS_GAME=0
    FILES ${DATA_DIR}/../config.xml config.xml ${WORK_DIR}/full_size_config.xml save_shared/config.xml
    STEER low_resolution.lua)
scenario_expect_log("Rendering - the world is drawn at 1280 x 720\n" "Rendering - the world is drawn at 426 x 240\n")
string(FIND "${SCENARIO_LOG}" "drawn at 426 x 240" low)
string(FIND "${SCENARIO_LOG}" "drawn at 1280 x 720" full REVERSE)
scenario_expect_number("the last full-size drawing's place in the log, before the low resolution's" "${full}" LESS ${low})
scenario_save_xml(config plain save_shared/config.xml)
scenario_xml_value(low_resolution "${config}" Config rendering_low_resolution)
scenario_expect_number("the saved low-resolution option" "${low_resolution}" EQUAL 1)
