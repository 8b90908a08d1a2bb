# The scorching field in the running game: cast from the start towards the yard's first dummy, it sets a
# patch of burning air down a few steps ahead, and the dummy standing in it takes fire damage again and
# again (each dummy reports its hits); a plain bolt's single hit is no fire. The run keeps a picture (F2).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/props/target_dummy.xml dummy)
string(REGEX REPLACE "</Entity>[ \n]*$"
    "  <LuaComponent script_damage_received=\"data/scripts/scenario/dummy_report.lua\" />\n</Entity>\n"
    dummy "${dummy}")
file(WRITE ${WORK_DIR}/target_dummy.xml "${dummy}")

foreach(card SCORCHING_FIELD LIGHT_BULLET)
    file(READ ${DATA_DIR}/entities/items/wand_bolt.xml wand)
    string(REGEX REPLACE "add_these_child_actions=\"[^\"]*\"" "add_these_child_actions=\"${card}\"" wand "${wand}")
    file(WRITE ${WORK_DIR}/wand_${card}.xml "${wand}")
    scenario_run(${card} SEED 4242 ARGS -single_threaded_loading STEER scorching_field.lua
        FILES ${WORK_DIR}/wand_${card}.xml data/entities/items/wand_bolt.xml
              ${WORK_DIR}/target_dummy.xml data/entities/props/target_dummy.xml
              ${CMAKE_CURRENT_LIST_DIR}/data/dummy_report.lua data/scripts/scenario/dummy_report.lua)
    scenario_expect_not_in_log("Lua error" "LUA Error")
    string(REGEX MATCHALL "dummy damage [0-9.]+ [$]damage_fire" burns "${SCENARIO_LOG}")
    list(LENGTH burns burns_${card})
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("pictures of the ${card} cast" "${count}" EQUAL 1)
endforeach()
message(STATUS "scorching field: ${burns_SCORCHING_FIELD} burns of the dummies, ${burns_LIGHT_BULLET} after a bolt")
scenario_expect_number("burns of the dummies in the field" "${burns_SCORCHING_FIELD}" GREATER 3)
scenario_expect_number("burns of the dummies after a bolt" "${burns_LIGHT_BULLET}" EQUAL 0)
