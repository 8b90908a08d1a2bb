# The scripted screen in the running game: the relic lies beside the start, so its note opens at once
# and the screen's script frames it; walking east away from the relic closes the note and the frame
# fades out, and walking back opens both again. F2 keeps a picture of the framed note.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(lua_ui SEED 12345 FRAMES 1500 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=228
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/relic_hills.lua data/scripts/biomes/hills.lua
          ${DATA_DIR}/../config.xml config.xml
    STEER lua_ui.lua)
scenario_expect_not_in_log("Lua error" "LUA Error" "PassToLua error" "is not built" "doesn't exist")
string(REGEX MATCHALL "LUA: relic note: the frame opens" opened "${SCENARIO_LOG}")
list(LENGTH opened count)
scenario_expect_number("times the note's frame opened" "${count}" EQUAL 2)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots shot_count)
scenario_expect_number("screenshots of the framed note" "${shot_count}" EQUAL 1)
