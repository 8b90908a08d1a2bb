# Polymorphine in the running game. The spring west of the shaft holds polymorphine in this run (its
# picture with the alcohol's colour changed); the player, set down beside it, walks into it and crouches
# to drink (steer/spring_polymorph.lua): it becomes a sheep (a few frames after the liquid first stains
# its legs, before the crouch has lasted the half second a drink takes), which takes over the player's
# role (the log says so), and the save made at quitting holds the sheep carrying its former self. A
# second run continues that save (steer/polymorph_continue.lua): the sheep loads as the player, the ten
# seconds run out on it and the player comes back, carrying what it carried before.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(drink SEED 12345 FRAMES 1200 ARGS -single_threaded_loading STEER spring_polymorph.lua
    TUNABLES DESIGN_PLAYER_START_POS_X=-58
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/polymorph_spring.png data/biome_impl/pixel_scenes/spring.png)
scenario_expect_log("debug me now: 1 - ")
scenario_expect_not_in_log("Polymorph - couldn't load" "Assert failed")
scenario_player(sheep)
expect_in("${sheep}" "animal_sheep_" "the saved player's form")
expect_in("${sheep}" "effect=\"POLYMORPH\"" "the polymorph on the saved sheep")

string(REGEX MATCH "steer: the player carries ([^\n]*) at frame" carried_before "${SCENARIO_LOG}")
set(carried_before "${CMAKE_MATCH_1}")
if(NOT carried_before MATCHES "wand")
    message(FATAL_ERROR "the player of the first run carries no wand: '${carried_before}'")
endif()

# The sheep is the player of the continue, not a file moved aside for a new player at the start; the ten
# seconds run out on it, and the player comes back with what it carried.
scenario_run(drink AGAIN FRAMES 3600 ARGS -single_threaded_loading STEER polymorph_continue.lua)
scenario_expect_not_in_log("could not be read back" "holds no player")
scenario_expect_log("steer: the continue's player is the sheep")
string(REGEX MATCH "steer: the player stands again carrying ([^\n]*) at frame" again "${SCENARIO_LOG}")
if(NOT CMAKE_MATCH_1 STREQUAL carried_before)
    message(FATAL_ERROR "the player after the continue carries '${CMAKE_MATCH_1}', before '${carried_before}'")
endif()
