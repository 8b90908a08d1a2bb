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
