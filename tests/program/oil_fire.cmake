# Fire on a player, in the running game on the shipped world (seed 12345): the camp's oil pit west of
# the start burns on top while the world is new. A player set down in it catches fire: the fire hurts it
# and it carries the on-fire effect, whose smoke rises from it, and it runs faster: jumping out and
# running on, it covers more ground in the same time than a player who cannot catch fire. The runs keep
# pictures (F2). The steering (steer/oil_pit.lua) jumps out a second after the player was set down.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The player's report of its effects and of where it is, beside its hurts; a player that cannot catch
# fire when the argument is set.
function(oil_run name fireproof)
    set(reporting "")
    scenario_reporting_copy(entities/player.xml player reporting)
    list(GET reporting 0 player_copy)
    file(READ ${player_copy} player_xml)
    string(REPLACE "<LuaComponent script_damage_received"
        "<LuaComponent script_source_file=\"data/scripts/scenario/effect_report.lua\" execute_every_n_frame=\"1\" />\n  <LuaComponent script_source_file=\"data/scripts/scenario/position_report.lua\" execute_every_n_frame=\"1\" />\n  <LuaComponent script_damage_received"
        player_xml "${player_xml}")
    if(fireproof)
        string(REPLACE "fire_probability_of_ignition=\"1\"" "fire_probability_of_ignition=\"0\"" player_xml "${player_xml}")
    endif()
    file(WRITE ${player_copy} "${player_xml}")
    list(APPEND reporting ${CMAKE_CURRENT_LIST_DIR}/data/effect_report.lua data/scripts/scenario/effect_report.lua
         ${CMAKE_CURRENT_LIST_DIR}/data/position_report.lua data/scripts/scenario/position_report.lua)
    # Set down just over the pit (x 50 to 76, its brim at y -104), whose top burns while the world is new;
    # a second after it was set down it jumps out east and runs on towards the pond (from x 88). Which
    # cells of the top burn round the player, and so whether its own fire keeps going, is the world's
    # chance, which anything that moves about the start shifts: at x 56 in this world the flames keep it
    # alight until it is out (at 60 they went out a frame short once the cave brute east of the start
    # was gone, at 66 they did only while grass still hung over the holes about the start).
    # How it wades out is chance too: a jump a frame sooner let the player who cannot burn out at a run
    # and held the burning one back at the rim.
    scenario_run(${name} SEED 12345 FRAMES 1200 ARGS -single_threaded_loading FILES ${reporting} STEER oil_pit.lua
        TUNABLES DESIGN_PLAYER_START_POS_X=56 DESIGN_PLAYER_START_POS_Y=-112)
    scenario_expect_not_in_log("Lua error" "LUA Error")
    set(oil_log "${SCENARIO_LOG}" PARENT_SCOPE)
endfunction()

# The frame at which the player has left the pit (stands east of its rim, x 76: how long it wades out
# depends on how full the pit is) and the ground it covers in the 20 frames from then, in tenths of a
# pixel.
function(ground_covered log out_frame out_covered)
    string(REGEX MATCHALL "player at frame [0-9]+ x -?[0-9]+\\.[0-9]" reports "${log}")
    set(left "")
    foreach(report IN LISTS reports)
        string(REGEX MATCH "frame ([0-9]+) x (-?[0-9]+)\\.([0-9])" _ "${report}")
        set(frame ${CMAKE_MATCH_1})
        set(x${frame} ${CMAKE_MATCH_2}${CMAKE_MATCH_3})
        if(NOT left AND CMAKE_MATCH_2 GREATER 76)
            set(left ${frame})
        endif()
    endforeach()
    if(NOT left)
        message(FATAL_ERROR "the player never left the pit:\n${log}")
    endif()
    math(EXPR end "${left} + 20")
    if(NOT DEFINED x${end})
        message(FATAL_ERROR "no report of the player at frame ${end}, 20 frames after it left the pit:\n${log}")
    endif()
    math(EXPR covered "${x${end}} - ${x${left}}")
    set(${out_frame} ${left} PARENT_SCOPE)
    set(${out_covered} ${covered} PARENT_SCOPE)
endfunction()

oil_run(oil OFF)
set(log "${oil_log}")
expect_in("${log}" "$damage_fire" "log of the burning player")
string(REGEX MATCHALL "player effects[^\n]*ON_FIRE" burning "${log}")
string(REGEX MATCHALL "player effects[^\n]*smoke" smoking "${log}")
list(LENGTH burning burning_count)
list(LENGTH smoking smoking_count)
message(STATUS "oil pit: the player on fire in ${burning_count} reports, smoking in ${smoking_count}")
scenario_expect_number("reports of the player on fire" "${burning_count}" GREATER 0)
scenario_expect_number("reports of smoke rising from the player" "${smoking_count}" GREATER 0)

# Faster while burning: on fire through the whole stretch after it has left the pit, it covers at least a
# tenth more ground than the same jump and run of a player who cannot catch fire (the effect multiplies
# the run by 1.25).
ground_covered("${log}" burning_left burning_covered)
math(EXPR burning_end "${burning_left} + 20")
set(burning_run 0)
foreach(frame RANGE ${burning_left} ${burning_end})
    if(log MATCHES "player effects[^\n]*ON_FIRE[^\n]* at frame ${frame} ")
        math(EXPR burning_run "${burning_run} + 1")
    endif()
endforeach()
scenario_expect_number("reports of the player on fire from frame ${burning_left} to ${burning_end}" "${burning_run}" EQUAL 21)
oil_run(oil_fireproof ON)
expect_not_in("${oil_log}" "ON_FIRE" "log of the player who cannot catch fire")
ground_covered("${oil_log}" cool_left cool_covered)
message(STATUS "oil pit: in the 20 frames after it left the pit the burning player (out at frame ${burning_left}) runs "
    "${burning_covered}, the other (out at frame ${cool_left}) ${cool_covered} tenths of a pixel")
math(EXPR cool_plus_a_tenth "${cool_covered} * 11 / 10")
scenario_expect_number("the burning player's run in the 20 frames after it left the pit, in tenths of a pixel"
    "${burning_covered}" GREATER ${cool_plus_a_tenth})
