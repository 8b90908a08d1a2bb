# Items in the running game. The homing wand hovers by the start and a digger card lies beside it; the
# player, once it stands, walks over to them, E picks both up (the wand into the quick inventory, the card
# into the full one), a turn of the wheel equips the homing wand, and the quit saves the player holding
# all three wands (steer/items_*.lua).
# With more wands laid out, E pressed until a press takes nothing, the quick inventory still takes only
# four: the fifth stays on the ground.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(pick SEED 4242 FRAMES 1200 ARGS -single_threaded_loading STEER items_pick.lua)
scenario_expect_not_in_log("Lua error")
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(FIND "${player}" "name=\"inventory_full\"" full_at)
if(quick_at EQUAL -1 OR full_at EQUAL -1)
    message(FATAL_ERROR "the saved player lacks its inventories:\n${player}")
endif()
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
string(REGEX MATCHALL "use_gun_script=\"1\"" wands "${from_quick}")
list(LENGTH wands wand_count)
scenario_expect_number("wands in the saved player" "${wand_count}" EQUAL 3)
expect_in("${player}" "wand_homing.png" "the saved player's wands")
# The turn of the wheel went back past the first wand to the last: the homing wand is in the hand.
foreach(wand bolt homing)
    string(REGEX MATCH "_enabled=\"([01])\" _tags=\"enabled_in_hand\"[^>]*wand_${wand}.png" found "${player}")
    set(${wand} "${CMAKE_MATCH_1}")
endforeach()
if(NOT "${bolt} ${homing}" STREQUAL "0 1")
    message(FATAL_ERROR "after picking it up the wheel equips the homing wand: bolt ${bolt}, homing ${homing}")
endif()
string(SUBSTRING "${player}" ${full_at} -1 from_full)
expect_in("${from_full}" "action_id=\"DIGGER\"" "the saved player's full inventory")

# Three more wands by the start: two are taken, the last one is refused.
file(READ ${DATA_DIR}/entities/start_items.xml start)
string(REPLACE "</Entity>\n</Entity>"
    "</Entity>\n  <Entity>\n    <_Transform position.x=\"230\" position.y=\"-140\" />\n    <Base file=\"data/entities/items/wand_homing.xml\" />\n  </Entity>\n  <Entity>\n    <_Transform position.x=\"232\" position.y=\"-140\" />\n    <Base file=\"data/entities/items/wand_homing.xml\" />\n  </Entity>\n</Entity>"
    start "${start}")
file(WRITE ${WORK_DIR}/start_items.xml "${start}")
scenario_run(full SEED 4242 FRAMES 1200 ARGS -single_threaded_loading STEER items_full.lua
    FILES ${WORK_DIR}/start_items.xml data/entities/start_items.xml)
# E was pressed until a press took nothing with a homing wand still in reach.
scenario_expect_log("took nothing")
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
string(REGEX MATCHALL "use_gun_script=\"1\"" wands "${from_quick}")
list(LENGTH wands wand_count)
scenario_expect_number("wands in the saved player with five to take" "${wand_count}" EQUAL 4)
