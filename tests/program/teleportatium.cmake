# Teleportatium in the running game. The spring west of the shaft holds teleportatium in this run (its
# picture with the liquid's colour changed); the player, set down beside it, walks into it and crouches
# to drink; once it has jumped it lets go (steer/spring_teleport.lua). The drink makes it jump about
# (the game log says so on the screen): the save made at quitting holds the jumping effect on the
# player, counting its jumps. Down is held from before the walk:
# a crouching player drinks only once down has been held for half a second, and the liquid's stain on
# its legs starts the jumps as it wades in, so a player who crouched only then was often carried off
# before its first gulp, and the effect ended with the stain, shaken off by the falls after the jumps.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The sky stays dry: the effect lasts while the drink's stain does, and a shower over the start washes it
# off before the save whenever the world brings one (a loose card more on the hills' card spot was enough).
file(WRITE ${WORK_DIR}/dry_sky.xml "<Entity name=\"rain_cloud\" serialize=\"0\" />\n")
scenario_run(drink SEED 12345 FRAMES 1800 ARGS -single_threaded_loading STEER spring_teleport.lua
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/teleport_spring.png data/biome_impl/pixel_scenes/spring.png
          ${WORK_DIR}/dry_sky.xml data/entities/misc/rain_cloud.xml)
scenario_expect_not_in_log("Assert failed" "couldn't find file for game_effect")
scenario_player(player)
expect_in("${player}" "effect=\"TELEPORTATION\"" "the jumping effect on the saved player")
scenario_xml_value(jumps "${player}" GameEffectComponent teleportations_num)
scenario_expect_number("the player's jumps" "${jumps}" GREATER 0)
