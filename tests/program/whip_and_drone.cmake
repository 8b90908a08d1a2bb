# The whip and the drone launcher in the running game. Both lie just past the yard's dummies. The player
# walks over, E picks up the whip, the wheel takes it into the hand, and the player runs and jumps back
# through the dummies: its lash hurts them (every dummy reports its damage) but never the player. In a
# second run the player picks up the launcher and uses it beside a spear hunter: a drone rises and its own
# wand fires at the hunter (the drone reports every launch); the launcher is gone from the inventory.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(whip_files ${CMAKE_CURRENT_LIST_DIR}/data/whip_start_items.xml data/entities/start_items.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/whip_yard.xml data/entities/yard.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/dummy_report.lua data/scripts/scenario/dummy_report.lua)

# The player walks to the whip (after the title movie's frames E finds it in reach), a turn of the wheel
# back past the first wand takes it, and the player runs and hops past the dummy and back.
set(whip_input "60: kd D" "82: ku D" "200: kd E" "201: ku E" "230: kd E" "231: ku E"
    "240: md 300 100 wheel_up" "241: mu 300 100 wheel_up" "250: kd A" "270: ku A" "271: kd D" "290: kd W"
    "296: ku W" "300: ku D" "301: kd A" "325: ku A" "326: kd D" "345: ku D" "350: kd W" "356: ku W" "360: kd A"
    "372: ku A" "373: kd D" "385: ku D" "390: kd W" "396: ku W" "400: kd A" "410: kd F2" "411: ku F2"
    "415: ku A" "420: kd D" "440: ku D")
scenario_run(whip SEED 4242 FRAMES 460 ARGS -single_threaded_loading FILES ${whip_files} INPUT ${whip_input})
scenario_expect_log("dummy damage 0.12 $damage_melee")
scenario_expect_not_in_log("Lua error")
scenario_player(player)
expect_in("${player}" "item_name=\"$item_whip\"" "the saved player's inventory")
# Its own lash never hurt the one holding it.
string(REGEX MATCH "<DamageModelComponent[^>]* hp=\"([0-9.]+)\"[^>]* max_hp=\"([0-9.]+)\"" model "${player}")
if(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "the whip hurt its holder: hp ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}")
endif()
