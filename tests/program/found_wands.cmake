# Found wands in the running game: the wands of chests, stalls, card spots and wand hunters are made on
# their first frame by the wand generator from the wand table, each for its level and its place. Four
# wands of level 1 and four of level 2 are laid out by the start in place of its items, and each reports
# what it became half a second later. They are wands of several kinds, no two alike in their numbers,
# each holding the spark bolt and cards dealt behind it within its capacity and keeping only its own
# kind's picture; the burst wand comes only from level 2. The run keeps a picture (F2) of them once the
# banner of the biome has gone.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/items/wand_found.xml wand)
string(REGEX REPLACE "</Entity>[ \n]*$"
    "  <LuaComponent _tags=\"enabled_in_world,enabled_in_hand,enabled_in_inventory\" script_source_file=\"data/scripts/scenario/found_wand_report.lua\" execute_every_n_frame=\"30\" execute_times=\"1\" />\n</Entity>\n"
    wand "${wand}")
file(WRITE ${WORK_DIR}/wand_found.xml "${wand}")

set(items "<Entity name=\"start_items\">\n")
foreach(place 1:120 1:140 1:160 1:180 2:200 2:220 2:240 2:260)
    string(REPLACE ":" ";" place ${place})
    list(GET place 0 level)
    list(GET place 1 x)
    string(APPEND items "  <Entity>\n    <_Transform position.x=\"${x}\" position.y=\"-140\" />\n"
        "    <Base file=\"data/entities/items/wand_level_${level}.xml\" />\n  </Entity>\n")
endforeach()
string(APPEND items "</Entity>\n")
file(WRITE ${WORK_DIR}/start_items.xml "${items}")

scenario_run(found SEED 4242 ARGS -single_threaded_loading STEER found_wands.lua
    FILES ${WORK_DIR}/wand_found.xml data/entities/items/wand_found.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/found_wand_report.lua data/scripts/scenario/found_wand_report.lua
          ${WORK_DIR}/start_items.xml data/entities/start_items.xml)
scenario_expect_not_in_log("Lua error" "LUA Error" "error at")
string(REGEX MATCHALL "scenario found wand [^\n]*" wands "${SCENARIO_LOG}")
list(LENGTH wands count)
scenario_expect_number("found wands that reported" "${count}" EQUAL 8)

set(kinds)
set(numbers)
foreach(line IN LISTS wands)
    message(STATUS "${line}")
    if(NOT line MATCHES "level ([12]) [$]item_wand_([a-z]+) mana ([0-9.]+) recharge ([0-9.]+) capacity ([0-9]+) casts ([0-9]+) reload ([0-9]+) delay ([0-9]+) spread ([0-9.]+) cards [0-9]+ looks ")
        message(FATAL_ERROR "a found wand's report does not read: ${line}")
    endif()
    set(level ${CMAKE_MATCH_1})
    set(kind ${CMAKE_MATCH_2})
    set(capacity ${CMAKE_MATCH_4})
    list(APPEND kinds ${kind})
    list(APPEND numbers "${CMAKE_MATCH_3}/${CMAKE_MATCH_4}/${CMAKE_MATCH_5}/${CMAKE_MATCH_6}/${CMAKE_MATCH_7}/${CMAKE_MATCH_8}/${CMAKE_MATCH_9}")
    if(level EQUAL 1 AND kind STREQUAL "burst")
        message(FATAL_ERROR "a burst wand at level 1, where the table does not hand it out")
    endif()
    string(REGEX MATCH "cards ([0-9]+) looks ([^ \t]*)" _ "${line}")
    set(cards ${CMAKE_MATCH_1})
    set(looks "${CMAKE_MATCH_2}")
    if(NOT looks STREQUAL "data/entities/items/wand_${kind}.png")
        message(FATAL_ERROR "the ${kind} wand kept the pictures ${looks}")
    endif()
    scenario_expect_number("cards of the ${kind} wand" "${cards}" GREATER 1)
    scenario_expect_number("cards of the ${kind} wand within its capacity" "${cards}" LESS_EQUAL ${capacity})
endforeach()
list(REMOVE_DUPLICATES kinds)
list(LENGTH kinds kind_count)
scenario_expect_number("kinds among the found wands" "${kind_count}" GREATER 2)
list(REMOVE_DUPLICATES numbers)
list(LENGTH numbers distinct)
scenario_expect_number("found wands with numbers of their own" "${distinct}" EQUAL 8)

file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots shot_count)
scenario_expect_number("pictures of the found wands" "${shot_count}" EQUAL 1)
