# The whip and the drone launcher in the running game. Both lie just past the yard's dummies. The player
# walks over, E picks up the whip, the wheel takes it into the hand, and the player runs and jumps back
# past a dummy: its lash hurts it (the dummy reports its damage) but never the player. In a second run the
# player picks up the launcher and uses it beside a spear hunter: the launcher is used up and one drone
# rises in its place and fires its own wand at the hunter: its launches are counted.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(whip_files ${CMAKE_CURRENT_LIST_DIR}/data/whip_start_items.xml data/entities/start_items.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/whip_yard.xml data/entities/yard.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/dummy_report.lua data/scripts/scenario/dummy_report.lua)

# The player walks to the whip (by frame 200 E finds it in reach), a turn of the wheel
# back past the first wand takes it, and the player runs and hops past the dummy and back.
set(whip_input "60: kd D" "82: ku D" "200: kd E" "201: ku E" "230: kd E" "231: ku E"
    "240: md 300 100 wheel_up" "241: mu 300 100 wheel_up" "250: kd A" "270: ku A" "271: kd D" "290: kd W"
    "296: ku W" "300: ku D" "301: kd A" "325: ku A" "326: kd D" "345: ku D" "350: kd W" "356: ku W" "360: kd A"
    "372: ku A" "373: kd D" "385: ku D" "390: kd W" "396: ku W" "400: kd A" "410: kd F2" "411: ku F2"
    "415: ku A" "420: kd D" "440: ku D")
# The sky stays dry: the shower's subject is not the whip.
file(WRITE ${WORK_DIR}/dry_sky.xml "<Entity name=\"rain_cloud\" serialize=\"0\" />\n")
list(APPEND whip_files ${WORK_DIR}/dry_sky.xml data/entities/misc/rain_cloud.xml)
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

# Taken into the hand, the whip's lash hangs from the hand at rest: a player who then stands still beside
# the dummy hurts nothing. (The lash, laid out where it was loaded, once swept from there to the hand.)
scenario_run(whip_still SEED 4242 FRAMES 420 ARGS -single_threaded_loading FILES ${whip_files}
    INPUT "60: kd D" "82: ku D" "200: kd E" "201: ku E" "230: kd E" "231: ku E"
          "240: md 300 100 wheel_up" "241: mu 300 100 wheel_up")
scenario_player(player)
expect_in("${player}" "item_name=\"$item_whip\"" "the saved player's inventory")
scenario_expect_not_in_log("dummy damage" "Lua error")

# The drone: the launcher taken into the hand and used; the drone reports every launch of its wand.
file(READ ${DATA_DIR}/entities/misc/player_drone.xml drone)
string(REGEX REPLACE "</Entity>[ \n]*$"
    "  <LuaComponent script_shot=\"data/scripts/scenario/shot_report.lua\" />\n  <LuaComponent script_source_file=\"data/scripts/scenario/drone_report.lua\" execute_on_added=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n" drone "${drone}")
file(READ ${DATA_DIR}/entities/projectiles/deck/light_bullet.xml bolt)
string(REGEX REPLACE "</Entity>[ \n]*$"
    "  <LuaComponent script_source_file=\"data/scripts/scenario/bolt_report.lua\" execute_on_added=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n" bolt "${bolt}")
file(WRITE ${WORK_DIR}/light_bullet.xml "${bolt}")
file(WRITE ${WORK_DIR}/bolt_report.lua "print(\"scenario bolt\")\n")
file(WRITE ${WORK_DIR}/drone_report.lua "print(\"scenario drone\")\n")
file(WRITE ${WORK_DIR}/player_drone.xml "${drone}")
set(drone_files ${CMAKE_CURRENT_LIST_DIR}/data/drone_start_items.xml data/entities/start_items.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/drone_yard.xml data/entities/yard.xml
    ${WORK_DIR}/player_drone.xml data/entities/misc/player_drone.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/shot_report.lua data/scripts/scenario/shot_report.lua
    ${WORK_DIR}/drone_report.lua data/scripts/scenario/drone_report.lua
    ${WORK_DIR}/light_bullet.xml data/entities/projectiles/deck/light_bullet.xml
    ${WORK_DIR}/bolt_report.lua data/scripts/scenario/bolt_report.lua)
set(drone_input "60: kd D" "82: ku D" "200: kd E" "201: ku E" "230: kd E" "231: ku E"
    "240: md 300 100 wheel_up" "241: mu 300 100 wheel_up" "260: mm 900 300" "262: md 900 300 left"
    "264: mu 900 300 left" "330: kd F2" "331: ku F2" "420: kd F2" "421: ku F2")
scenario_run(drone SEED 4242 FRAMES 600 ARGS -single_threaded_loading FILES ${drone_files} INPUT ${drone_input})
string(REGEX MATCHALL "scenario launch" launches "${SCENARIO_LOG}")
list(LENGTH launches launch_count)
message(STATUS "drone: ${launch_count} launches")
string(REGEX MATCHALL "scenario drone" drones "${SCENARIO_LOG}")
list(LENGTH drones drone_count)
scenario_expect_number("drones let loose" "${drone_count}" EQUAL 1)
# The drone's own cards make its deck: it fires its wand at the hunter.
scenario_expect_number("launches of the drone's wand" "${launch_count}" GREATER 0)
scenario_expect_not_in_log("Lua error")
# Every item in the quick inventory has an icon.
scenario_expect_not_in_log("LoadSpriteTo()... file doesn't exist")
scenario_player(player)
expect_not_in("${player}" "DroneLauncherComponent" "the saved player, whose launcher is used up")
