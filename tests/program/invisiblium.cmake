# Invisiblium in the running game. The spring west of the shaft holds invisiblium in this run (its
# picture with the liquid's colour changed); the player, set down beside it, walks into it and crouches
# to drink, then stands still out of the liquid. The save made at quitting holds the effect on the
# player, hidden at that moment.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(drink SEED 12345 FRAMES 420 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/invisibility_spring.png data/biome_impl/pixel_scenes/spring.png
    INPUT "5: mm 10 121" "20: kd A" "36: ku A" "40: kd S" "200: ku S" "400: kd F2" "402: ku F2")
scenario_expect_not_in_log("Assert failed" "couldn't find file for game_effect")
scenario_player(player)
expect_in("${player}" "effect=\"INVISIBILITY\"" "the hiding effect on the saved player")
scenario_xml_value(hidden "${player}" GameEffectComponent mInvisible)
scenario_expect_number("the player hidden" "${hidden}" EQUAL 1)
