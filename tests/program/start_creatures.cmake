# A newcomer's first minute about the start meets only creatures it can survive: on three worlds a new
# player walks rounds from the start to the shop, the yard's east end and onto the pressure plate and
# through the gate it opens, and back, standing a while at each (steer/start_rounds.lua), and a copy of
# the player reports twice a second where it stands, its hit points and where every cave brute of the
# world is. Every round arrives where it was bound, the gate's far side among them; the newcomer is alive
# at the end of the minute, has lost no more than a quarter of its hit points, was clubbed by no cave
# brute, and no cave brute came onto the surface within 640 pixels of the start (two screens' widths of
# the world): the brutes live in the caverns and on the hills far from the start.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files)
scenario_reporting_copy(entities/player.xml player files)
file(READ ${WORK_DIR}/copies/entities/player.xml player)
string(REPLACE "<ControlsComponent />"
    "<ControlsComponent />\n  <LuaComponent script_source_file=\"data/scripts/scenario/start_creatures_report.lua\" execute_every_n_frame=\"30\" />"
    player "${player}")
file(WRITE ${WORK_DIR}/copies/entities/player.xml "${player}")
list(APPEND files ${CMAKE_CURRENT_LIST_DIR}/data/start_creatures_report.lua
    data/scripts/scenario/start_creatures_report.lua)

# The start's x, how near it no brute may come on the surface (whose chunks lie above y 0), and the
# newcomer's hit points at the least at the end (of 4).
set(start_x 210)
set(brute_free 640)
set(least_hp 3)

set(faults)
foreach(seed 566369538 1986763377 12345)
    scenario_run(rounds_${seed} SEED ${seed} FRAMES 5400 STEER start_rounds.lua FILES ${files})
    scenario_expect_not_in_log("LUA Error" "Lua error")
    if(NOT SCENARIO_LOG MATCHES "steer: the newcomer's minute is over")
        list(APPEND faults "world ${seed}: the newcomer did not live out its minute")
    endif()
    # Each round where it was bound (within the walk's 6 pixels), and one of them through the gate.
    string(REGEX MATCH "the gate at ([-0-9]+)" found "${SCENARIO_LOG}")
    math(EXPR beyond_gate "${CMAKE_MATCH_1} + 10")
    string(REGEX MATCHALL "round [0-9]+: bound for [-0-9.]+, newcomer at [-0-9.]+" rounds "${SCENARIO_LOG}")
    set(through_gate OFF)
    foreach(round IN LISTS rounds)
        string(REGEX MATCH "bound for ([-0-9]+)[.0-9]*, newcomer at ([-0-9]+)" found "${round}")
        math(EXPR off "${CMAKE_MATCH_2} - ${CMAKE_MATCH_1}")
        if(off GREATER 7 OR off LESS -7)
            list(APPEND faults "world ${seed}: ${round}")
        endif()
        if(CMAKE_MATCH_2 GREATER_EQUAL beyond_gate)
            set(through_gate ON)
        endif()
    endforeach()
    if(NOT through_gate)
        list(APPEND faults "world ${seed}: no round came through the gate to x ${beyond_gate}: ${rounds}")
    endif()
    string(REGEX MATCHALL "rounds [0-9]+ cave_brute [0-9]+ [-0-9.]+ [-0-9.]+" brutes "${SCENARIO_LOG}")
    set(seen)
    foreach(brute IN LISTS brutes)
        string(REGEX MATCH "rounds ([0-9]+) cave_brute ([0-9]+) ([-0-9]+)[.0-9]* ([-0-9]+)" found "${brute}")
        set(frame ${CMAKE_MATCH_1})
        set(id ${CMAKE_MATCH_2})
        math(EXPR off "${CMAKE_MATCH_3} - ${start_x}")
        if(off LESS 0)
            math(EXPR off "-${off}")
        endif()
        if(CMAKE_MATCH_4 LESS 0 AND off LESS brute_free AND NOT ";${seen};" MATCHES ";${id};")
            list(APPEND seen ${id})
            list(APPEND faults "world ${seed}: cave brute ${id} on the surface ${off} pixels from the start at frame ${frame}")
        endif()
    endforeach()
    string(REGEX MATCHALL "player hurt [0-9.]+ [$]damage_melee by [0-9]+ at frame [0-9]+" blows "${SCENARIO_LOG}")
    foreach(blow IN LISTS blows)
        string(REGEX MATCH "by ([0-9]+) at" found "${blow}")
        if(SCENARIO_LOG MATCHES "rounds [0-9]+ cave_brute ${CMAKE_MATCH_1} ")
            list(APPEND faults "world ${seed}: a cave brute's blow: ${blow}")
        endif()
    endforeach()
    string(REGEX MATCHALL "rounds [0-9]+ player [-0-9.]+ [-0-9.]+ hp [0-9.e-]+" reports "${SCENARIO_LOG}")
    list(GET reports -1 last)
    string(REGEX MATCH "hp ([0-9.e-]+)$" found "${last}")
    if(CMAKE_MATCH_1 LESS least_hp)
        list(APPEND faults "world ${seed}: the newcomer's hit points at its last report: ${CMAKE_MATCH_1}")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n" faults)
    message(FATAL_ERROR "${faults}")
endif()
