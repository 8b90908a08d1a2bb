# The whip and the drone launcher in the running game. Both lie just past the yard's dummies. The player
# walks over, E picks up the whip, the wheel takes it into the hand, and the player runs and jumps back
# past a dummy: its lash hurts it (the dummy reports its damage) but never the player. In a second run the
# player picks up the launcher and uses it beside a spear hunter: the launcher is used up and one drone
# rises in its place and fires its own wand at the hunter: its launches are counted.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(whip_files ${CMAKE_CURRENT_LIST_DIR}/data/whip_start_items.xml data/entities/start_items.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/whip_yard.xml data/entities/yard.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/dummy_report.lua data/scripts/scenario/dummy_report.lua)

# The player walks to the whip, E picks it up once it is in reach, a turn of the wheel back past the
# first wand takes it, and the player runs and hops past the dummy and back until its lash has struck.
# The sky stays dry: the shower's subject is not the whip.
file(WRITE ${WORK_DIR}/dry_sky.xml "<Entity name=\"rain_cloud\" serialize=\"0\" />\n")
list(APPEND whip_files ${WORK_DIR}/dry_sky.xml data/entities/misc/rain_cloud.xml)
scenario_run(whip SEED 4242 FRAMES 3000 ARGS -single_threaded_loading FILES ${whip_files} STEER whip.lua)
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
scenario_run(whip_still SEED 4242 FRAMES 3000 ARGS -single_threaded_loading FILES ${whip_files}
    STEER whip_still.lua)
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
scenario_run(drone SEED 4242 FRAMES 3000 ARGS -single_threaded_loading FILES ${drone_files} STEER drone.lua)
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
