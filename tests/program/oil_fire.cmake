# Fire on a player, in the running game on the shipped world (seed 12345): the camp's oil pit west of
# the start burns on top while the world is new. A player set down in it catches fire: the fire hurts it
# and it carries the on-fire effect, whose smoke rises from it, and it runs faster: jumping out and
# running on, it covers more ground in the same time than a player who cannot catch fire. The runs keep
# pictures (F2). The steering (steer/oil_pit.lua) jumps out once the player stands in the pit and, when
# it can catch fire, burns; the run is measured over the frames it still reports burning once out.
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
    # standing in it (and burning) it jumps out east and runs on towards the pond (from x 88). How long the
    # flames round it keep it alight is the world's chance, so the run is measured while it reports
    # burning, and the player who cannot burn over as many frames.
    scenario_run(${name} SEED 12345 FRAMES 1200 ARGS -single_threaded_loading FILES ${reporting} STEER oil_pit.lua
        TUNABLES DESIGN_PLAYER_START_POS_X=56 DESIGN_PLAYER_START_POS_Y=-112)
    scenario_expect_not_in_log("Lua error" "LUA Error")
    set(oil_log "${SCENARIO_LOG}" PARENT_SCOPE)
endfunction()

# The frame at which the player has left the pit (stands east of its rim, x 76: how long it wades out
# depends on how full the pit is) and the ground it covers from then, in tenths of a pixel: over
# `frames_var` frames, or, where that names no number, over the frames it reports burning from then on
# in a row (20 at the most: by then it nears the end of its run), which count it sets in it.
function(ground_covered log out_frame out_covered frames_var)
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
    if(frames_var MATCHES "^[0-9]+$")
        set(frames ${frames_var})
    else()
        set(frames 0)
        math(EXPR next "${left} + 1")
        while(frames LESS 20 AND log MATCHES "player effects[^\n]*ON_FIRE[^\n]* at frame ${next} ")
            math(EXPR frames "${frames} + 1")
            math(EXPR next "${next} + 1")
        endwhile()
        set(${frames_var} ${frames} PARENT_SCOPE)
    endif()
    math(EXPR end "${left} + ${frames}")
    if(NOT DEFINED x${end})
        message(FATAL_ERROR "no report of the player at frame ${end}, ${frames} frames after it left the pit:\n${log}")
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

# Faster while burning: over the frames from leaving the pit that it still reports burning (a sixth of a
# second at the least, a third at the most), it covers at least a tenth more ground than the player who cannot catch fire in
# as many frames from its own leaving (the effect multiplies the run by 1.25).
set(least_burning_frames 10)
ground_covered("${log}" burning_left burning_covered burning_frames)
scenario_expect_number("frames the player reports burning from leaving the pit at frame ${burning_left}"
    "${burning_frames}" GREATER_EQUAL ${least_burning_frames})
oil_run(oil_fireproof ON)
expect_not_in("${oil_log}" "ON_FIRE" "log of the player who cannot catch fire")
ground_covered("${oil_log}" cool_left cool_covered ${burning_frames})
message(STATUS "oil pit: in the ${burning_frames} frames after it left the pit the burning player (out at frame "
    "${burning_left}) runs ${burning_covered}, the other (out at frame ${cool_left}) ${cool_covered} tenths of a pixel")
math(EXPR cool_plus_a_tenth "${cool_covered} * 11 / 10")
scenario_expect_number("the burning player's run in the ${burning_frames} frames after it left the pit, in tenths of a pixel"
    "${burning_covered}" GREATER ${cool_plus_a_tenth})
