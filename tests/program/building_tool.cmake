# The building tool in the running game. The player picks up the tool lying beside the start, takes it
# in hand and nails three planks into the air over its head with the left button: the save holds the
# tool with 17 of its 20 planks left.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(build SEED 12345 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=228
    STEER building_tool.lua FILES ${CMAKE_CURRENT_LIST_DIR}/data/building_hills.lua data/scripts/biomes/hills.lua)
scenario_expect_not_in_log("Lua error" "Couldn't load entity" "couldn't find material")
scenario_expect_log("BuildingUI - cached: 'data/entities/items/building_plank.png::0'")
scenario_player(player)
string(REGEX MATCH "uses_remaining=\"([0-9-]+)\"[^>]*item_name=\"\\$item_building_tool\"" tool "${player}")
if(NOT tool)
    string(REGEX MATCH "item_name=\"\\$item_building_tool\"[^>]*uses_remaining=\"([0-9-]+)\"" tool "${player}")
endif()
scenario_expect_number("planks left in the saved tool" "${CMAKE_MATCH_1}" EQUAL 17)
