# The chest west of the start in the running game, alone in its yard (no crate falls over it): the
# player, set down east of it, fires the bolt wand at it until it breaks (steer/chest_break.lua). It
# scatters two or three cards and a gold nugget; a script added to the card file names each card that
# comes to lie in the world. The same world gives the same cards.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/misc/custom_cards/action.xml card)
string(REPLACE "</Entity>"
    "  <LuaComponent _tags=\"enabled_in_world\" script_source_file=\"data/scripts/scenario/card_report.lua\" execute_times=\"1\" />\n</Entity>"
    card "${card}")
file(WRITE ${WORK_DIR}/action.xml "${card}")
set(files ${WORK_DIR}/action.xml data/entities/misc/custom_cards/action.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/card_report.lua data/scripts/scenario/card_report.lua
    ${CMAKE_CURRENT_LIST_DIR}/data/chest_yard.xml data/entities/yard.xml)

# The chest comes to rest on a bump left of the player, its foot a little above the wand's muzzle. Once
# the player stands, the wand fires at the chest's body nearly level, a little upwards, so each bolt meets
# the chest itself and not the ground before it, which the digger between the bolts bores away.

# The sky stays dry: where the chest comes to rest and what the bolts meet on the way hangs on the
# shower over the start, not on the chest.
file(WRITE ${WORK_DIR}/dry_sky.xml "<Entity name=\"rain_cloud\" serialize=\"0\" />\n")
list(APPEND files ${WORK_DIR}/dry_sky.xml data/entities/misc/rain_cloud.xml)

function(break_chest name out_var)
    scenario_run(${name} SEED 12345 FRAMES 1800 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=205
        STEER chest_break.lua FILES ${files})
    scenario_expect_not_in_log("Lua error")
    if(NOT SCENARIO_LOG MATCHES "steer: firing at frame ([0-9]+)")
        message(FATAL_ERROR "the steering logged no first shot")
    endif()
    set(first_shot ${CMAKE_MATCH_1})
    # The hills' own cards lie in the world from the first frames; the chest's come once the shots begin.
    string(REGEX MATCHALL "scenario card [A-Z_0-9]+ at -?[0-9]+ frame [0-9]+" lines "${SCENARIO_LOG}")
    set(cards)
    foreach(line ${lines})
        string(REGEX MATCH "card ([A-Z_0-9]+) at -?[0-9]+ frame ([0-9]+)" found "${line}")
        if(CMAKE_MATCH_2 GREATER_EQUAL first_shot)
            list(APPEND cards ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out_var} "${cards}" PARENT_SCOPE)
endfunction()

break_chest(first first_cards)
list(LENGTH first_cards count)
message(STATUS "chest: ${first_cards}")
scenario_expect_number("cards the broken chest scattered" "${count}" GREATER_EQUAL 2)
scenario_expect_number("cards the broken chest scattered" "${count}" LESS_EQUAL 3)
break_chest(second second_cards)
if(NOT first_cards STREQUAL second_cards)
    message(FATAL_ERROR "the same chest scattered other cards: ${first_cards} against ${second_cards}")
endif()
