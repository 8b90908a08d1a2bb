# Polymorphine in the running game. The spring west of the shaft holds polymorphine in this run (its
# picture with the alcohol's colour changed); the player, set down beside it, walks into it and crouches
# to drink (steer/spring_polymorph.lua): it becomes a sheep (a few frames after the liquid first stains
# its legs, before the crouch has lasted the half second a drink takes), which takes over the player's
# role (the log says so), and the save made at quitting holds the sheep carrying its former self. A
# second run continues that save: the ten seconds run out on the sheep and the player comes back.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(drink SEED 12345 FRAMES 1200 ARGS -single_threaded_loading STEER spring_polymorph.lua
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/polymorph_spring.png data/biome_impl/pixel_scenes/spring.png)
scenario_expect_log("debug me now: 1 - ")
scenario_expect_not_in_log("Polymorph - couldn't load" "Assert failed")
scenario_player(sheep)
expect_in("${sheep}" "animal_sheep_" "the saved player's form")
expect_in("${sheep}" "effect=\"POLYMORPH\"" "the polymorph on the saved sheep")

scenario_run(drink AGAIN FRAMES 720 ARGS -single_threaded_loading)
scenario_expect_not_in_log("could not be read back")
scenario_player(player)
expect_not_in("${player}" "animal_sheep_" "the player after the polymorph ended")
expect_in("${player}" "player_unit" "the player after the polymorph ended")
