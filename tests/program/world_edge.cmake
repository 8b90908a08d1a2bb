# The world's edge in the running game: a script moves the player to the world's reach, where the world
# is made as anywhere, then past it (where the chunk arithmetic once crashed a worker or streamed for
# ever); those moves are refused with a line each, the game runs on at the edge and quits with its
# save, and the player saved there stands within the reach.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(edge SEED 4242 FRAMES 3000 ARGS -single_threaded_loading STEER world_edge.lua)
scenario_expect_not_in_log("Assert failed" "lies beyond the world's reach")
scenario_expect_log("EntitySetTransform() - position (8.38861e+06"
    "EntitySetTransform() - position (1.67772e+07, 0) is not a number or lies outside the world")
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the saved player's x (written with six digits)" "${x}" LESS 8390000)
scenario_expect_number("the saved player's x" "${x}" GREATER 8380000)
# Every texture made is deleted by the end: the entities the quit's save wrote (the trees' sprites own
# their textures) go with the world instead of waiting for a frame that never comes.
string(REGEX MATCH "objects made/deleted: textures ([0-9]+)/([0-9]+)" tally "${SCENARIO_LOG}")
if(NOT tally OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "textures made and deleted differ at the end: '${tally}'")
endif()
