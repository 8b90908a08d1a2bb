# The run's statistics in the running game: the player fires the starting wand at a target dummy whose
# kind is counted until it falls, then quits (tests/program/steer/dummy_kill.lua). The kill is counted in the dummy's record, in the player's
# session records, and scripts read it as the run's enemy count. A death folds the run into the all-time
# record.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "<ControlsComponent />"
    "<ControlsComponent />\n  <LuaComponent script_source_file=\"data/scripts/scenario/stats_report.lua\" execute_every_n_frame=\"60\" />"
    player "${player}")
file(WRITE ${WORK_DIR}/player.xml "${player}")
# The dummy's kind is counted: its file gains the statistics component.
file(READ ${DATA_DIR}/entities/props/target_dummy.xml dummy)
string(REPLACE "<HealthBarComponent />" "<HealthBarComponent />\n  <GameStatsComponent />" dummy "${dummy}")
file(WRITE ${WORK_DIR}/target_dummy.xml "${dummy}")

# The hills' moths and grazers wander into the line of fire: this run has none (nor the night's moths
# that the game director brings to new ground), so the dummy is the one kill.
file(READ ${DATA_DIR}/scripts/biomes/hills.lua hills)
foreach(line spawn_moths spawn_animals)
    string(REPLACE "\t\t${line}( x, y, w, h )\n" "" hills "${hills}")
    string(FIND "${hills}" "\t\t${line}(" left)
    if(NOT left EQUAL -1)
        message(FATAL_ERROR "the hills script's ${line} line was not found to leave out")
    endif()
endforeach()
file(WRITE ${WORK_DIR}/hills.lua "${hills}")
# Nor does it lay out the start's loose items: one of them (a flask can break) was once counted as a
# second kill, under the group's name "start_items".
file(WRITE ${WORK_DIR}/start_items.xml "<Entity name=\"start_items\" />\n")

scenario_run(kill SEED 12345 FRAMES 3600 ARGS -single_threaded_loading TUNABLES GAMEDIRECTOR_UPDATE_ENABLED=0
    STEER dummy_kill.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/stats_yard.xml data/entities/yard.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/stats_yard.lua data/scripts/scenario/stats_yard.lua
          ${WORK_DIR}/target_dummy.xml data/entities/props/target_dummy.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/stats_report.lua data/scripts/scenario/stats_report.lua
          ${WORK_DIR}/player.xml data/entities/player.xml
          ${WORK_DIR}/hills.lua data/scripts/biomes/hills.lua
          ${WORK_DIR}/start_items.xml data/entities/start_items.xml)
scenario_expect_log("Player killed someone!\n" "scenario enemies_killed 1\t")
scenario_expect_not_in_log("scenario enemies_killed 2")

scenario_save_xml(dummy plain save_stats/stats_target_dummy.xml)
scenario_xml_value(deaths "${dummy}" Stats deaths)
scenario_expect_number("the dummy kind's deaths" "${deaths}" EQUAL 1)

file(GLOB kills ${SCENARIO_DIR}/save_stats/sessions/*_kills.xml)
file(GLOB runs ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
list(LENGTH kills kill_files)
list(LENGTH runs run_files)
scenario_expect_number("session kill files" "${kill_files}" EQUAL 1)
scenario_expect_number("session run files" "${run_files}" EQUAL 1)
file(RELATIVE_PATH kills_file ${SCENARIO_DIR} ${kills})
file(RELATIVE_PATH run_file ${SCENARIO_DIR} ${runs})
scenario_save_xml(session_kills plain ${kills_file})
scenario_xml_value(player_kills "${session_kills}" Stats kills)
scenario_expect_number("the player's kills" "${player_kills}" EQUAL 1)
scenario_save_xml(run plain ${run_file})
scenario_xml_value(enemies "${run}" stats enemies_killed)
scenario_xml_value(playtime "${run}" stats playtime)
scenario_expect_number("the run's enemies killed" "${enemies}" EQUAL 1)
scenario_expect_number("the run's play time" "${playtime}" GREATER 0)
# The wand held down until the dummy fell counted its shots into the run, each bolt the steering saw
# leave it.
scenario_xml_value(shots "${run}" stats projectiles_shot)
message(STATUS "run statistics: ${shots} projectiles shot")
if(NOT SCENARIO_LOG MATCHES "steer: shots seen ([0-9]+)")
    message(FATAL_ERROR "the steering did not count the wand's shots")
endif()
scenario_expect_number("the shots the steering saw" "${CMAKE_MATCH_1}" GREATER 0)
scenario_expect_number("the run's projectiles shot" "${shots}" EQUAL ${CMAKE_MATCH_1})

# A player that starts in a hazard dies there: the run is folded into the all-time record, its cause of
# death readable, and counted as one death.
scenario_run(death SEED 12345 FRAMES 240 ARGS -single_threaded_loading
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/hazard_yard.xml data/entities/yard.xml)
scenario_expect_log("HandleEvent - Player Entity Destroyed\n")
scenario_stats(all_time)
scenario_xml_value(dead "${all_time}" session dead)
scenario_xml_value(cause "${all_time}" session killed_by)
scenario_xml_value(deaths "${all_time}" global death_count)
scenario_expect_number("the session's run ended in death" "${dead}" EQUAL 1)
scenario_expect_number("the deaths of all runs" "${deaths}" EQUAL 1)
if(cause STREQUAL "")
    message(FATAL_ERROR "the session's cause of death is empty")
endif()
