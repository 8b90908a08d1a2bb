# The pause menu through the real program, with Escape opening the menu instead of quitting: the
# player opens the options, drags the music slider down, binds kick to K in the controls page, goes
# back and picks Save and quit. The game fades out and exits 0 with the world saved, and the user's
# configuration holds the new binding and volume.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# Window pixels of the shipped configuration's 1280 x 720 window (the GUI draws at 2 pixels a unit).
scenario_run(menus FRAMES 400 TUNABLES ESC_QUITS_GAME=0 FILES ${DATA_DIR}/../config.xml config.xml
    INPUT "100: kd Escape" "101: ku Escape"
          "120: mm 640 305" "121: md 640 305 left" "122: mu 640 305 left"
          "140: mm 732 339" "141: md 732 339 left" "145: mm 700 339" "150: mm 668 339" "155: mu 668 339 left"
          "170: mm 640 411" "171: md 640 411 left" "172: mu 640 411 left"
          "190: mm 565 291" "191: md 565 291 left" "192: mu 565 291 left"
          "200: kd 14" "201: ku 14"
          "210: mm 78 681" "211: md 78 681 left" "212: mu 78 681 left"
          "230: mm 640 693" "231: md 640 693 left" "232: mu 640 693 left"
          "250: mm 640 463" "251: md 640 463 left" "252: mu 640 463 left")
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
