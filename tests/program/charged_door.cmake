# The charged door in the running game, laid by the run in the camp's pond west of the start once the pond
# is there, its foot just under the surface (on the pond's floor its receiver would watch the bank): the electric card's
# bolt sent down into the pond puts current into the water, the receiver at the door's foot switches and
# the door crumbles to smoke; the saved world holds no brick where it stood. Without the shot the door
# stands. Every run keeps a picture (F2).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# As in the arc bolt's run: no loose items by the pond and no creatures of the night.
file(WRITE ${WORK_DIR}/no_start_items.xml "<Entity name=\"start_items\" />\n")
# The shooter over the pond runs its script once, a second and a half in: the electric card's bolt, or,
# without the shot, nothing. The steering finds it by its tag and knows it has run once the script is
# taken off it (tests/program/steer/door_watch.lua).
file(READ ${CMAKE_CURRENT_LIST_DIR}/data/arc_shooter.xml shooter)
string(REPLACE "<Entity name=\"arc_shooter\">" "<Entity name=\"arc_shooter\" tags=\"scenario_shooter\">" shooter
    "${shooter}")
if(NOT shooter MATCHES "scenario_shooter")
    message(FATAL_ERROR "the shooter's file was not found to tag")
endif()
file(WRITE ${WORK_DIR}/arc_shooter.xml "${shooter}")
set(shooter_script_true ${CMAKE_CURRENT_LIST_DIR}/data/arc_shooter.lua)
set(shooter_script_false ${WORK_DIR}/idle_shooter.lua)
file(WRITE ${shooter_script_false} "-- The idle shooter sends nothing.\n")
foreach(shot true false)
    scenario_run(door_${shot} SEED 12345 FRAMES 1200 ARGS -single_threaded_loading
        TUNABLES GAMEDIRECTOR_UPDATE_ENABLED=0 STEER door_watch.lua
        FILES ${CMAKE_CURRENT_LIST_DIR}/data/charged_door_pond_hills.lua data/scripts/biomes/hills.lua
              ${WORK_DIR}/arc_shooter.xml data/entities/props/arc_shooter.xml
              ${shooter_script_${shot}} data/scripts/scenario/arc_shooter.lua
              ${WORK_DIR}/no_start_items.xml data/entities/start_items.xml)
    scenario_expect_not_in_log("Lua error" "LUA Error" "Couldn't load entity")
    string(REGEX MATCH "scenario door at (-?[0-9]+) (-?[0-9]+)" found "${SCENARIO_LOG}")
    if(NOT found)
        message(FATAL_ERROR "the pond has no surface for the door")
    endif()
    math(EXPR x0 "${CMAKE_MATCH_1} - 8")
    math(EXPR x1 "${CMAKE_MATCH_1} + 8")
    math(EXPR y0 "${CMAKE_MATCH_2} - 36")
    math(EXPR y1 "${CMAKE_MATCH_2} + 1")
    scenario_saved_cells(brick_${shot} brick ${x0} ${y0} ${x1} ${y1})
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("pictures of the door" "${count}" EQUAL 1)
    set(log_${shot} "${SCENARIO_LOG}")
endforeach()
message(STATUS "charged door: ${brick_true} brick cells after the shot, ${brick_false} without it")
expect_in("${log_true}" "charged door: opened" "the log of the shot into the pond")
expect_not_in("${log_false}" "charged door: opened" "the log without a shot")
scenario_expect_number("brick cells of the standing door" "${brick_false}" GREATER 100)
scenario_expect_number("brick cells left of the door after the shot" "${brick_true}" LESS 10)
