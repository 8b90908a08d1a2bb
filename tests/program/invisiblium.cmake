# Invisiblium in the running game. The spring west of the shaft holds invisiblium in this run (its
# picture with the liquid's colour changed); the player, set down beside it, walks into it and crouches
# to drink until the effect is on it (a few frames after the liquid first stains its legs, before the
# crouch has lasted the half second a drink takes), then stands still until it is hidden
# (steer/spring_invisible.lua).
# The save made at quitting holds the effect on the player, hidden at that moment.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(drink SEED 12345 FRAMES 1800 ARGS -single_threaded_loading STEER spring_invisible.lua
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/invisibility_spring.png data/biome_impl/pixel_scenes/spring.png)
scenario_expect_not_in_log("Assert failed" "couldn't find file for game_effect")
scenario_player(player)
expect_in("${player}" "effect=\"INVISIBILITY\"" "the hiding effect on the saved player")
scenario_xml_value(hidden "${player}" GameEffectComponent mInvisible)
scenario_expect_number("the player hidden" "${hidden}" EQUAL 1)
