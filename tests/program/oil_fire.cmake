# Fire on a player, in the running game on the shipped world (seed 12345): the camp's oil pit west of
# the start burns on top while the world is new. A player set down in it catches fire: the fire hurts it
# and it carries the on-fire effect (which also speeds a burning player's run), whose smoke rises from
# it. The run keeps pictures (F2).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_reporting_copy(entities/player.xml player reporting)
# The player's report of its effects beside its hurts.
list(GET reporting 0 player_copy)
file(READ ${player_copy} player_xml)
string(REPLACE "<LuaComponent script_damage_received"
    "<LuaComponent script_source_file=\"data/scripts/scenario/effect_report.lua\" execute_every_n_frame=\"1\" />\n  <LuaComponent script_damage_received"
    player_xml "${player_xml}")
file(WRITE ${player_copy} "${player_xml}")
list(APPEND reporting ${CMAKE_CURRENT_LIST_DIR}/data/effect_report.lua data/scripts/scenario/effect_report.lua)

# Set down just over the pit (x 50 to 76, its brim at y -104), whose top burns while the world is new.
scenario_run(oil SEED 12345 FRAMES 120 ARGS -single_threaded_loading FILES ${reporting}
    TUNABLES DESIGN_PLAYER_START_POS_X=63 DESIGN_PLAYER_START_POS_Y=-112
    INPUT "40: kd F2" "41: ku F2" "60: kd F2" "61: ku F2")
scenario_expect_not_in_log("Lua error" "LUA Error")
scenario_expect_log("$damage_fire")
string(REGEX MATCHALL "player effects[^\n]*ON_FIRE" burning "${SCENARIO_LOG}")
string(REGEX MATCHALL "player effects[^\n]*smoke" smoking "${SCENARIO_LOG}")
list(LENGTH burning burning_count)
list(LENGTH smoking smoking_count)
message(STATUS "oil pit: the player on fire in ${burning_count} reports, smoking in ${smoking_count}")
scenario_expect_number("reports of the player on fire" "${burning_count}" GREATER 0)
scenario_expect_number("reports of smoke rising from the player" "${smoking_count}" GREATER 0)
