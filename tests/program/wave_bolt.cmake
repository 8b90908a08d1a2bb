# The wave bolt's light in the running game, in the open hills west of the start: the player's first wand
# is dealt wave bolts, and one shot glows bright as it leaves the wand and dimmer, but still lit, as its
# air slows it at the end of its flight; two pictures (F2) show it early and late.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/items/wand_bolt.xml wand)
string(REGEX REPLACE "add_these_child_actions=\"[^\"]*\"" "add_these_child_actions=\"WAVE_BOLT,WAVE_BOLT\"" wand
    "${wand}")
file(WRITE ${WORK_DIR}/wands/wave_bolt.xml "${wand}")

scenario_run(glow SEED 4242 TUNABLES DESIGN_PLAYER_START_POS_X=-1300 DESIGN_PLAYER_START_POS_Y=-250 ARGS -single_threaded_loading STEER wave_bolt.lua
    FILES ${WORK_DIR}/wands/wave_bolt.xml data/entities/items/wand_bolt.xml)
scenario_expect_not_in_log("Lua error")
string(REGEX MATCH "wave bolt glow ([0-9.]+) first, ([0-9.]+) last" line "${SCENARIO_LOG}")
if(NOT line)
    message(FATAL_ERROR "no report of the wave bolt's glow in the log")
endif()
set(first ${CMAKE_MATCH_1})
set(last ${CMAKE_MATCH_2})
scenario_expect_number("the bolt's glow as it leaves" "${first}" GREATER 0.8)
scenario_expect_number("the bolt's glow at the end" "${last}" GREATER 0.2)
if(NOT last LESS first)
    message(FATAL_ERROR "the bolt's glow did not dim: ${first} first, ${last} last")
endif()
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("pictures of the bolt" "${count}" EQUAL 2)
