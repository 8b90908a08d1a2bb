# Limbed creatures in the running game. The test hills place a target dummy beside the player's start and
# the shipped stilt walker over the ground 180 cells east of it; a test copy of the dummy reports every
# hit. The walker hunts the node the player marks (a herd it is hostile to), comes over the player on its
# legs, and its arm aims at the dummy standing there and jabs it (a screenshot taken as the dummy's hit
# points fall shows it).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/props/target_dummy.xml dummy)
string(REPLACE "  <HealthBarComponent />"
    "  <HealthBarComponent />\n  <LuaComponent script_damage_received=\"data/scripts/scenario/dummy_report.lua\" script_death=\"data/scripts/scenario/dummy_report.lua\" />"
    dummy "${dummy}")
if(NOT dummy MATCHES "dummy_report")
    message(FATAL_ERROR "no health bar in the dummy to add the report to")
endif()
file(WRITE ${WORK_DIR}/copies/target_dummy.xml "${dummy}")
# The yard without its explosive barrels, which the arm would jab as readily as the dummy.
scenario_yard_without_barrels_files(yard_files)
scenario_run(jab SEED 4242 FRAMES 2400 ARGS -single_threaded_loading STEER limbs.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/limbs_hills.lua data/scripts/biomes/hills.lua
          ${WORK_DIR}/copies/target_dummy.xml data/entities/props/target_dummy.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/dummy_report.lua data/scripts/scenario/dummy_report.lua
          ${yard_files})
scenario_expect_log("creature placed target_dummy" "creature placed stilt_walker" "dummy damage 0.50 hit")
scenario_expect_not_in_log("LUA Error" "couldn't find material" "requires an IKLimbComponent")
